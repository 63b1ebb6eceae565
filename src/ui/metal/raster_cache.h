#pragma once
// Rasterised boxes shared by every shadow item of every window: a screen of equal buttons
// rasterises once. The render threads of several windows reach it at once, so every access takes
// its lock; the rasterising itself runs outside the lock.
//
// Images of an earlier run (read from disk by the program) can seed it: a box whose description
// matches one of them byte for byte takes its pixels instead of being rasterised again.
#include <QImage>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace qc::metal {

// One rasterised box with everything that shaped it (`box_descriptor`).
struct StoredBox {
  std::string descriptor;
  QImage image;
};

class RasterCache {
 public:
  static constexpr qsizetype kDefaultBudget = 48 << 20;
  explicit RasterCache(qsizetype budget_bytes = kDefaultBudget) : budget_(budget_bytes) {}

  // The image under `key`, made with `make` when missing. Oldest images go first once the
  // budget is exceeded (the newest always stays).
  QImage get(std::uint64_t key, const std::function<QImage()>& make);
  // The same for the box of `descriptor` (`key` is its `descriptor_key`): a missing image is
  // first looked for among the seeded ones.
  QImage get(std::uint64_t key, const std::string& descriptor, const std::function<QImage()>& make);

  // Images of an earlier run, used as they arrive: the first look-up that misses waits for them.
  void seed(std::shared_future<std::vector<StoredBox>> stored);
  // Called on the thread that rasterised, after a box that no seed held was made.
  void on_new_image(std::function<void()> heard);
  // What is worth keeping for the next run: the boxes of this run, newest first, then the seeded
  // ones this run did not use, as long as they fit in `budget_bytes`.
  std::vector<StoredBox> to_store(qsizetype budget_bytes) const;

  qsizetype bytes() const;
  std::size_t size() const;

 private:
  struct Entry {
    QImage image;
    std::string descriptor;  // empty for images of plain keys
  };
  // Under the lock.
  void take_seeds();
  void add(std::uint64_t key, Entry entry);

  const qsizetype budget_;
  mutable std::mutex mutex_;
  std::unordered_map<std::uint64_t, Entry> images_;
  std::deque<std::uint64_t> order_;
  qsizetype bytes_ = 0;
  std::shared_future<std::vector<StoredBox>> pending_seeds_;
  std::unordered_map<std::uint64_t, StoredBox> seeds_;  // not used by this run yet
  std::function<void()> heard_;
};

// The one cache of the shadow items: a memo of a pure function of the key, so sharing it across
// windows and engines is what makes it pay.
RasterCache& shared_raster_cache();

}  // namespace qc::metal
