#pragma once
// The icons a start asks for until its window shows the start-up thread, as the last start asked
// for them: their list ("start-icons.txt" in the cache folder) and, beside it, the pixels the
// provider handed out for them ("start-icons.bin"). A start of the same build reads the pixels
// back on the pool while the window's QML compiles; any other start draws the list there. Either
// way the icon provider hands them out instead of drawing each on the UI thread in front of the
// first frames. Both files are written again, off the UI thread, when this start asked for others.

#include <memory>
#include <optional>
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

// The kept pixels: a header naming the build that drew them, each request with its image, then a
// checksum. Only the same build takes them back, so a change of an icon or of its drawing can
// never bring back old pixels. What the list could not hold is left out.
std::string encode_kept_icons(std::string_view build, const std::vector<HandedIcon>& icons);
// The icons of `bytes`; none when another build or format wrote them, or they are damaged.
std::optional<std::vector<HandedIcon>> decode_kept_icons(std::string_view bytes, std::string_view build);

// Reads the kept icons (or draws the kept list) on the pool into the returned board, which
// records this start's requests meanwhile. Nothing is read when there is no cache folder.
std::shared_ptr<IconsAhead> draw_start_icons(jobs::Jobs& jobs);

// The start's view is made: stops the recording and keeps what was asked for and handed out.
void keep_start_icons(jobs::Jobs& jobs, IconsAhead& ahead);

}  // namespace qc
