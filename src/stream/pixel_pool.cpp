#include "stream/pixel_pool.h"

#include <sys/mman.h>

#include <mutex>
#include <new>
#include <vector>

namespace qc::stream {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Enough for the frame a view still shows and the one being made; more would only hold memory.
constexpr std::size_t kKeptBuffers = 2;

std::uint8_t* map_aligned(std::size_t capacity) {
  const std::size_t span = capacity + kHugePage;
  void* m = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) return nullptr;
  const auto base = reinterpret_cast<std::uintptr_t>(m);
  const auto start = (base + kHugePage - 1) & ~(kHugePage - 1);
  if (start > base) ::munmap(m, start - base);
  if (const auto tail = base + span - (start + capacity); tail > 0)
    ::munmap(reinterpret_cast<void*>(start + capacity), tail);
  // Only a hint: without huge pages the buffer works the same.
  ::madvise(reinterpret_cast<void*>(start), capacity, MADV_HUGEPAGE);
  return reinterpret_cast<std::uint8_t*>(start);
}

class Pool {
 public:
  std::uint8_t* take(std::size_t capacity) {
    {
      std::lock_guard lock(mu_);
      for (auto it = kept_.begin(); it != kept_.end(); ++it)
        if (it->capacity == capacity) {
          std::uint8_t* data = it->data;
          kept_.erase(it);
          return data;
        }
    }
    return map_aligned(capacity);
  }

  void give(std::uint8_t* data, std::size_t capacity) {
    Kept dropped{nullptr, 0};
    {
      std::lock_guard lock(mu_);
      kept_.push_back({data, capacity});
      if (kept_.size() > kKeptBuffers) {
        dropped = kept_.front();
        kept_.erase(kept_.begin());
      }
    }
    if (dropped.data) ::munmap(dropped.data, dropped.capacity);
  }

 private:
  struct Kept {
    std::uint8_t* data;
    std::size_t capacity;
  };
  std::mutex mu_;
  std::vector<Kept> kept_;
};

// Never destroyed: a frame may be let go during the program's exit, after static destruction.
Pool& pool() {
  static Pool* p = new Pool;
  return *p;
}

}  // namespace

std::shared_ptr<std::uint8_t[]> take_pixels(std::size_t bytes) {
  if (bytes < kHugePage) return std::shared_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[bytes]);
  if (bytes > SIZE_MAX - 2 * kHugePage) return nullptr;
  const std::size_t capacity = (bytes + kHugePage - 1) & ~(kHugePage - 1);
  std::uint8_t* data = pool().take(capacity);
  if (!data) return nullptr;
  return std::shared_ptr<std::uint8_t[]>(data, [capacity](std::uint8_t* p) { pool().give(p, capacity); });
}

}  // namespace qc::stream
