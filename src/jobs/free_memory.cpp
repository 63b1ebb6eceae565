#include "jobs/free_memory.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qc::jobs {

void give_back_free_memory() {
#if defined(__GLIBC__)
  ::malloc_trim(kWarmHeapTop);  // every arena's free pages, and the main heap's top beyond the warm part
#endif
}

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

// The warm tops asked for in huge pages, until they are cooled.
struct WarmRegions {
  std::mutex mutex;
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> ranges;
};
WarmRegions& warm_regions() {
  static WarmRegions regions;
  return regions;
}

// Asks for the whole huge pages within [from, to).
void advise_huge(std::uintptr_t from, std::uintptr_t to) {
#if defined(MADV_HUGEPAGE)
  const std::uintptr_t first = (from + kHugePage - 1) & ~(kHugePage - 1), last = to & ~(kHugePage - 1);
  if (last <= first || ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE) != 0) return;
  std::lock_guard lock(warm_regions().mutex);
  warm_regions().ranges.emplace_back(first, last);
#else
  (void)from;
  (void)to;
#endif
}

// Freeing a mapped block above the allocator's threshold raises the threshold to its size (as any
// large free does), and the free top a heap keeps to twice that: a block below it then comes from
// the heap's top, and stays there as free top once freed.
void raise_mapping_threshold() {
  void* volatile block = std::malloc(kWarmHeapTop);  // volatile: a block freed unused may never be asked for
  std::free(block);
}

// The calling thread's heap grows by a top of `kWarmHeapTop`; its address.
std::uintptr_t grow_own_top() {
  void* volatile block = std::malloc(kWarmHeapTop - (std::size_t(64) << 10));
  const auto at = reinterpret_cast<std::uintptr_t>(static_cast<void*>(block));
  std::free(block);
  return at;
}

}  // namespace

void warm_main_heap() {
#if defined(__GLIBC__)
  const auto from = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  raise_mapping_threshold();
  grow_own_top();
  advise_huge(from, reinterpret_cast<std::uintptr_t>(::sbrk(0)));
#endif
}

void warm_thread_arenas(int count) {
#if defined(__GLIBC__)
  raise_mapping_threshold();
  // All at once, so that each takes an arena of its own; once they end, their arenas are free.
  std::atomic<int> attached{0};
  std::vector<std::thread> threads;
  try {
    for (int i = 0; i < count; ++i)
      threads.emplace_back([&attached, count] {
        void* volatile first = std::malloc(64);
        std::free(first);
        ++attached;
        while (attached.load() < count) std::this_thread::yield();
        const std::uintptr_t at = grow_own_top();
        advise_huge(at, at + kWarmHeapTop - (std::size_t(64) << 10));
      });
  } catch (const std::system_error&) {  // no more threads to be had: fewer arenas are warm
    attached += count - int(threads.size());
  }
  for (auto& thread : threads) thread.join();
#else
  (void)count;
#endif
}

void cool_warm_heaps() {
#if defined(MADV_NOHUGEPAGE)
  std::lock_guard lock(warm_regions().mutex);
  for (const auto& [first, last] : warm_regions().ranges)
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_NOHUGEPAGE);
  warm_regions().ranges.clear();
#endif
}

namespace detail {

void run_detached(std::function<void()> release) {
  try {
    std::thread([release = std::move(release)]() mutable {
      ::pthread_setname_np(::pthread_self(), "qc-free");
      release();
    }).detach();
  } catch (const std::system_error&) {
    release();  // no thread to be had: freed here, as it would have been
  }
}

}  // namespace detail

}  // namespace qc::jobs
