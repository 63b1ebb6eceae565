#include "main/start_icons.h"

#include <charconv>

#include "assets/icon_assets.h"
#include "jobs/jobs.h"
#include "store/atomic_file.h"
#include "store/dirs.h"
#include "store/read_file.h"

namespace qc {

namespace {

// Far more than a start asks for; a file grown past it is not trusted whole.
constexpr std::size_t kMostIcons = 256;
constexpr int kLargestSide = 1024;

std::optional<std::filesystem::path> start_icons_file() {
  auto dir = cache_dir();
  if (!dir) return std::nullopt;
  return *dir / "start-icons.txt";
}

std::optional<int> side_of(std::string_view word) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value <= 0 || value > kLargestSide)
    return std::nullopt;
  return value;
}

}  // namespace

std::string encode_start_icons(const std::vector<IconRequest>& requests) {
  std::string text;
  for (std::size_t i = 0; i < requests.size() && i < kMostIcons; ++i) {
    const IconRequest& r = requests[i];
    const QByteArray id = r.id.toUtf8();
    if (id.isEmpty() || id.contains('\n') || r.size.width() <= 0 || r.size.height() <= 0) continue;
    text += std::to_string(r.size.width()) + ' ' + std::to_string(r.size.height()) + ' ';
    text.append(id.constData(), std::size_t(id.size()));
    text += '\n';
  }
  return text;
}

std::vector<IconRequest> decode_start_icons(std::string_view text) {
  std::vector<IconRequest> requests;
  while (!text.empty() && requests.size() < kMostIcons) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::size_t a = line.find(' ');
    const std::size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
    if (b == std::string_view::npos || b + 1 >= line.size()) continue;
    const auto width = side_of(line.substr(0, a));
    const auto height = side_of(line.substr(a + 1, b - a - 1));
    if (!width || !height) continue;
    const std::string_view id = line.substr(b + 1);
    requests.push_back({QString::fromUtf8(id.data(), qsizetype(id.size())), QSize(*width, *height)});
  }
  return requests;
}

std::shared_ptr<IconsAhead> draw_start_icons(jobs::Jobs& jobs) {
  auto ahead = std::make_shared<IconsAhead>();
  ahead->start_recording();
  const auto file = start_icons_file();
  if (!file) return ahead;
  jobs.run([&jobs, ahead, file = *file] {
    const std::vector<IconRequest> requests = decode_start_icons(read_whole_file(file).value_or(std::string()));
    jobs.parallel_for(requests.size(), [&](std::size_t i) {
      ahead->put(requests[i], draw_icon_request(icon_assets(), requests[i]));
    });
  });
  return ahead;
}

void keep_start_icons(jobs::Jobs& jobs, IconsAhead& ahead) {
  const auto file = start_icons_file();
  std::string text = encode_start_icons(ahead.finish());
  if (!file) return;
  jobs.run_in_lane("start-icons", [file = *file, text = std::move(text)] {
    // A cache: a failed write only costs the next start its head start.
    if (read_whole_file(file) != text) write_atomically(file, text);
  });
}

}  // namespace qc
