#pragma once
// Rasterised boxes shared by every shadow item of every window: a screen of equal buttons
// rasterises once. The render threads of several windows reach it at once, so every access takes
// its lock; the rasterising itself runs outside the lock.
#include <QImage>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace qc::metal {

class RasterCache {
 public:
  static constexpr qsizetype kDefaultBudget = 48 << 20;
  explicit RasterCache(qsizetype budget_bytes = kDefaultBudget) : budget_(budget_bytes) {}

  // The image under `key`, made with `make` when missing. Oldest images go first once the
  // budget is exceeded (the newest always stays).
  QImage get(std::uint64_t key, const std::function<QImage()>& make);

  qsizetype bytes() const;
  std::size_t size() const;

 private:
  const qsizetype budget_;
  mutable std::mutex mutex_;
  std::unordered_map<std::uint64_t, QImage> images_;
  std::deque<std::uint64_t> order_;
  qsizetype bytes_ = 0;
};

// The one cache of the shadow items: a memo of a pure function of the key, so sharing it across
// windows and engines is what makes it pay.
RasterCache& shared_raster_cache();

}  // namespace qc::metal
