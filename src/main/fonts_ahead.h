#pragma once

#include <future>

namespace qc::jobs {
class Jobs;
}

namespace qc {

// The built-in fonts, registered on a thread of their own while the start goes on.
std::shared_future<void> install_fonts_ahead(jobs::Jobs& jobs);

// Returns once they are in. Called before the window exists: a change of the font database makes
// a window lay out every text again. Meanwhile the QML loader's calls into the UI thread are
// taken, so a module's first import does not wait for the fonts.
void wait_for_fonts(const std::shared_future<void>& fonts);

}  // namespace qc
