#pragma once

namespace qc {

// The QML loader thread stops at each module's first import until the UI thread takes its call,
// a posted QEvent::User to the loader's object there. Taken between the long steps of the start,
// the loader goes on with its imports instead of waiting for the step to end.
void take_loader_calls();

}  // namespace qc
