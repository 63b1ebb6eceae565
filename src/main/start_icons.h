#pragma once
// The icons a start asks for until its window shows the start-up thread, as the last start asked
// for them ("start-icons.txt" in the cache folder): drawn on the pool while the window's QML
// compiles, so the icon provider hands them out instead of drawing each on the UI thread in front
// of the first frames. Written again, off the UI thread, when this start asked for others.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/icon_image.h"

namespace qc::jobs {
class Jobs;
}

namespace qc {

// One request a line: "<width> <height> <id>".
std::string encode_start_icons(const std::vector<IconRequest>& requests);
// What of the text is a request; anything else is skipped.
std::vector<IconRequest> decode_start_icons(std::string_view text);

// Reads the kept icons and draws them on the pool into the returned board, which records this
// start's requests meanwhile. Nothing is drawn when there is no cache folder.
std::shared_ptr<IconsAhead> draw_start_icons(jobs::Jobs& jobs);

// The start's view is made: stops the recording and keeps what was asked for.
void keep_start_icons(jobs::Jobs& jobs, IconsAhead& ahead);

}  // namespace qc
