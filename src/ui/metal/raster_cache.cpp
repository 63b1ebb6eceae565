#include "ui/metal/raster_cache.h"

#include <algorithm>

#include "ui/metal/box_paint.h"

namespace qc::metal {

void RasterCache::add(std::uint64_t key, Entry entry) {
  bytes_ += entry.image.sizeInBytes();
  images_.emplace(key, std::move(entry));
  order_.push_back(key);
  while (bytes_ > budget_ && order_.size() > 1) {
    auto old = images_.find(order_.front());
    bytes_ -= old->second.image.sizeInBytes();
    images_.erase(old);
    order_.pop_front();
  }
}

QImage RasterCache::get(std::uint64_t key, const std::function<QImage()>& make) {
  return get(key, std::string(), make);
}

void RasterCache::take_seeds() {
  if (!pending_seeds_.valid()) return;
  // Keyed anew from the descriptors: a key is only ever a hash of the descriptor it stands for.
  for (const StoredBox& box : pending_seeds_.get())
    if (!box.image.isNull()) seeds_.emplace(descriptor_key(box.descriptor), box);
  pending_seeds_ = {};
}

QImage RasterCache::get(std::uint64_t key, const std::string& descriptor, const std::function<QImage()>& make) {
  std::function<void()> heard;
  {
    std::lock_guard lock(mutex_);
    if (auto it = images_.find(key); it != images_.end() && it->second.descriptor == descriptor)
      return it->second.image;
    take_seeds();
    if (auto it = seeds_.find(key); it != seeds_.end() && it->second.descriptor == descriptor) {
      QImage image = it->second.image;
      seeds_.erase(it);
      images_.erase(key);  // a plain key's image that collided: the descriptor's wins
      std::erase(order_, key);
      add(key, {image, descriptor});
      return image;
    }
  }
  QImage made = make();
  {
    std::lock_guard lock(mutex_);
    if (auto it = images_.find(key); it != images_.end() && it->second.descriptor == descriptor)
      return it->second.image;
    if (images_.erase(key)) std::erase(order_, key);
    add(key, {made, descriptor});
    heard = heard_;
  }
  if (heard) heard();
  return made;
}

void RasterCache::seed(std::shared_future<std::vector<StoredBox>> stored) {
  std::lock_guard lock(mutex_);
  pending_seeds_ = std::move(stored);
}

void RasterCache::on_new_image(std::function<void()> heard) {
  std::lock_guard lock(mutex_);
  heard_ = std::move(heard);
}

std::vector<StoredBox> RasterCache::to_store(qsizetype budget_bytes) const {
  std::lock_guard lock(mutex_);
  std::vector<StoredBox> out;
  qsizetype total = 0;
  auto keep = [&](const std::string& descriptor, const QImage& image) {
    if (descriptor.empty() || total + image.sizeInBytes() > budget_bytes) return;
    total += image.sizeInBytes();
    out.push_back({descriptor, image});
  };
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    const Entry& entry = images_.at(*it);
    keep(entry.descriptor, entry.image);
  }
  for (const auto& [key, box] : seeds_) keep(box.descriptor, box.image);
  return out;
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
