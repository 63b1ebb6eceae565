#include "main/start_icons.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "assets/icon_assets.h"
#include "jobs/jobs.h"
#include "main/box_images.h"
#include "store/atomic_file.h"
#include "store/cache_bytes.h"
#include "store/dirs.h"
#include "store/read_file.h"

namespace qc {

namespace {

// Far more than a start asks for; a file grown past it is not trusted whole.
constexpr std::size_t kMostIcons = 256;
constexpr int kLargestSide = 1024;
constexpr std::uint32_t kLongestId = 4096;

constexpr std::string_view kKeptMagic = "QCICONS\n";
constexpr std::uint32_t kKeptFormat = 1;

std::optional<int> side_of(std::string_view word) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value <= 0 || value > kLargestSide)
    return std::nullopt;
  return value;
}

bool fits_list(const QByteArray& id, QSize size) {
  return !id.isEmpty() && !id.contains('\n') && size.width() > 0 && size.height() > 0;
}

// The provider draws at the requested size in this format, or hands out nothing.
bool keepable(const HandedIcon& icon, const QByteArray& id) {
  const QSize size = icon.request.size;
  if (!fits_list(id, size) || id.size() > qsizetype(kLongestId) || size.width() > kLargestSide ||
      size.height() > kLargestSide)
    return false;
  const QImage& image = icon.image;
  return image.isNull() || (image.size() == size && image.format() == QImage::Format_ARGB32_Premultiplied &&
                            std::isfinite(image.devicePixelRatio()) && image.devicePixelRatio() > 0);
}

struct StartFiles {
  std::filesystem::path list;
  std::filesystem::path kept;
};

std::optional<StartFiles> start_files() {
  auto dir = cache_dir();
  if (!dir) return std::nullopt;
  return StartFiles{*dir / "start-icons.txt", *dir / "start-icons.bin"};
}

// A cache: a failed write only costs the next start its head start.
void write_if_changed(const std::filesystem::path& file, const std::string& bytes) {
  if (read_whole_file(file) != bytes) write_atomically(file, bytes);
}

}  // namespace

std::string encode_start_icons(const std::vector<IconRequest>& requests) {
  std::string text;
  for (std::size_t i = 0; i < requests.size() && i < kMostIcons; ++i) {
    const IconRequest& r = requests[i];
    const QByteArray id = r.id.toUtf8();
    if (!fits_list(id, r.size)) continue;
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

std::string encode_kept_icons(std::string_view build, const std::vector<HandedIcon>& icons) {
  std::vector<std::pair<const HandedIcon*, QByteArray>> kept;
  for (std::size_t i = 0; i < icons.size() && kept.size() < kMostIcons; ++i) {
    QByteArray id = icons[i].request.id.toUtf8();
    if (keepable(icons[i], id)) kept.emplace_back(&icons[i], std::move(id));
  }
  std::string out = cache_bytes::begin(kKeptMagic, kKeptFormat, build);
  cache_bytes::put(out, std::uint32_t(kept.size()));
  for (const auto& [icon, id] : kept) {
    const QImage& image = icon->image;
    cache_bytes::put(out, std::uint32_t(id.size()));
    out.append(id.constData(), std::size_t(id.size()));
    cache_bytes::put(out, std::uint32_t(icon->request.size.width()));
    cache_bytes::put(out, std::uint32_t(icon->request.size.height()));
    // A null image (no such asset) is kept as such: the provider hands out nothing for it.
    cache_bytes::put(out, std::uint8_t(image.isNull() ? 0 : 1));
    if (image.isNull()) continue;
    cache_bytes::put(out, image.devicePixelRatio());
    for (int y = 0; y < image.height(); ++y)
      out.append(reinterpret_cast<const char*>(image.constScanLine(y)), std::size_t(image.width()) * 4);
  }
  cache_bytes::end(out);
  return out;
}

std::optional<std::vector<HandedIcon>> decode_kept_icons(std::string_view bytes, std::string_view build) {
  if (build.empty()) return std::nullopt;
  std::optional<cache_bytes::Reader> opened = cache_bytes::open(bytes, kKeptMagic, kKeptFormat, build);
  if (!opened) return std::nullopt;
  cache_bytes::Reader& in = *opened;
  const auto count = in.take<std::uint32_t>();
  if (!count || *count > kMostIcons) return std::nullopt;
  std::vector<HandedIcon> icons;
  icons.reserve(*count);
  for (std::uint32_t i = 0; i < *count; ++i) {
    const auto id_size = in.take<std::uint32_t>();
    if (!id_size || *id_size == 0 || *id_size > kLongestId) return std::nullopt;
    const auto id = in.take_bytes(*id_size);
    const auto w = in.take<std::uint32_t>(), h = in.take<std::uint32_t>();
    const auto drawn = in.take<std::uint8_t>();
    if (!id || !w || !h || !drawn || *w == 0 || *h == 0 || *w > kLargestSide || *h > kLargestSide || *drawn > 1)
      return std::nullopt;
    HandedIcon icon{{QString::fromUtf8(id->data(), qsizetype(id->size())), QSize(int(*w), int(*h))}, {}};
    if (*drawn) {
      const auto dpr = in.take<qreal>();
      const std::size_t row = std::size_t(*w) * 4;
      const auto pixels = in.take_bytes(row * *h);
      if (!dpr || !std::isfinite(*dpr) || !(*dpr > 0) || !pixels) return std::nullopt;
      QImage image(int(*w), int(*h), QImage::Format_ARGB32_Premultiplied);
      if (image.isNull()) return std::nullopt;
      for (int y = 0; y < int(*h); ++y) std::memcpy(image.scanLine(y), pixels->data() + row * std::size_t(y), row);
      image.setDevicePixelRatio(*dpr);
      icon.image = std::move(image);
    }
    icons.push_back(std::move(icon));
  }
  if (!in.rest.empty()) return std::nullopt;
  return icons;
}

std::shared_ptr<IconsAhead> draw_start_icons(jobs::Jobs& jobs) {
  auto ahead = std::make_shared<IconsAhead>();
  ahead->start_recording();
  auto files = start_files();
  if (!files) return ahead;
  jobs.run([&jobs, ahead, files = std::move(*files)] {
    auto kept = decode_kept_icons(read_whole_file(files.kept).value_or(std::string()), program_build());
    if (kept) {
      for (HandedIcon& icon : *kept) ahead->put(std::move(icon.request), std::move(icon.image));
      return;
    }
    const std::vector<IconRequest> requests =
        decode_start_icons(read_whole_file(files.list).value_or(std::string()));
    jobs.parallel_for(requests.size(), [&](std::size_t i) {
      ahead->put(requests[i], draw_icon_request(icon_assets(), requests[i]));
    });
  });
  return ahead;
}

void keep_start_icons(jobs::Jobs& jobs, IconsAhead& ahead) {
  std::vector<HandedIcon> handed = ahead.finish();
  auto files = start_files();
  if (!files) return;
  jobs.run_in_lane("start-icons", [files = std::move(*files), handed = std::move(handed)] {
    std::vector<IconRequest> requests;
    requests.reserve(handed.size());
    for (const HandedIcon& icon : handed) requests.push_back(icon.request);
    write_if_changed(files.list, encode_start_icons(requests));
    // Without a build to name, pixels could come back to a program that draws them otherwise.
    const std::string build = program_build();
    if (!build.empty()) write_if_changed(files.kept, encode_kept_icons(build, handed));
  });
}

}  // namespace qc
