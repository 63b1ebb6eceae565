#include "ui/metal/raster_cache.h"

namespace qc::metal {

QImage RasterCache::get(std::uint64_t key, const std::function<QImage()>& make) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = images_.find(key); it != images_.end()) return it->second;
  }
  // Two threads missing the same key both rasterise; the first to come back is kept.
  QImage made = make();
  std::lock_guard lock(mutex_);
  if (auto it = images_.find(key); it != images_.end()) return it->second;
  bytes_ += made.sizeInBytes();
  images_.emplace(key, made);
  order_.push_back(key);
  while (bytes_ > budget_ && order_.size() > 1) {
    auto old = images_.find(order_.front());
    bytes_ -= old->second.sizeInBytes();
    images_.erase(old);
    order_.pop_front();
  }
  return made;
}

qsizetype RasterCache::bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

std::size_t RasterCache::size() const {
  std::lock_guard lock(mutex_);
  return images_.size();
}

RasterCache& shared_raster_cache() {
  static RasterCache cache;
  return cache;
}

}  // namespace qc::metal
