#pragma once
// The start draws the window's frame first and the start-up thread's view in the frames right
// after: making the thread's chat pane is a large part of the start. Keys typed before the view
// exists are held, then handed to it in order, as if it had had them.

#include <functional>

class QQuickWindow;

namespace qc::ui {
class FrameModel;
}

class QObject;

namespace qc {

// Runs `run` once, after `window`'s next frame is out (queued, not inside its delivery), or after
// two seconds for a window that draws nothing (never exposed); `context` ending drops it.
void after_next_frame(QQuickWindow& window, QObject& context, std::function<void()> run);

// Holds the threads' views out of `frame` until `window` has drawn its first frame (or two seconds
// have passed: a window that is never exposed draws nothing), then makes the active thread's and
// runs `made` (work that should not compete with making it).
void thread_view_after_first_frame(ui::FrameModel& frame, QQuickWindow& window, std::function<void()> made = {});

}  // namespace qc
