#include "jobs/free_memory.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qc::jobs {

void give_back_free_memory() {
#if defined(__GLIBC__)
  ::malloc_trim(kWarmHeapTop);  // every arena's free pages, and the main heap's top beyond the warm part
#endif
}

void warm_main_heap() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  // Volatile: a block freed unused may otherwise never be asked for.
  void* volatile block = nullptr;
  const auto from = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  // Freeing a mapped block above the allocator's threshold raises the threshold to its size (as any
  // large free does), and the free top the heap keeps to twice that: the second block then comes
  // from the heap's top, and stays there as free top once freed.
  block = std::malloc(kWarmHeapTop);
  std::free(block);
  block = std::malloc(kWarmHeapTop - (std::size_t(64) << 10));
  std::free(block);
  const auto to = reinterpret_cast<std::uintptr_t>(::sbrk(0));
  constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
  const std::uintptr_t first = (from + kHuge - 1) & ~(kHuge - 1), last = to & ~(kHuge - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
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
