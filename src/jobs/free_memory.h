#pragma once
// Work spread over the pool leaves its freed memory in each thread's allocator arena, where it
// stays resident until something there reuses it. After a burst (reading every thread file at
// start) the free pages go back to the system.
//
// A big owner going away (every thread's timeline at the quit) frees its pieces one by one,
// which takes longer than the work it did: `free_in_background` hands them to a thread of their
// own that nobody waits for. When the process ends first, the system takes the rest at once.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace qc::jobs {

// Keeps the main heap's warm top (below): only the arenas' free pages and the rest of the top go.
void give_back_free_memory();

// Every page a thread touches for the first time costs a fault: a few microseconds each on a
// virtual machine, a tenth of the start of a window that makes its objects on the UI thread.
// `warm_main_heap`, on the main thread, grows the main heap's free top by `kWarmHeapTop` and asks
// for it in huge pages where the system has them: its next allocations then fault once per 2 MiB.
inline constexpr std::size_t kWarmHeapTop = std::size_t(16) << 20;
void warm_main_heap();

// The same for the threads the start makes (the QML loader, the pool, the readers): on the main
// thread, before they exist, `count` of the allocator's thread arenas are given a warm top and left
// free, and the next threads to allocate take them.
void warm_thread_arenas(int count);

// Once the start is over: the warm tops take small pages again, so that the kernel's background
// merging never turns their freed pages back into resident huge ones.
void cool_warm_heaps();

namespace detail {
void run_detached(std::function<void()> release);
}  // namespace detail

// `value` is destroyed on a detached thread. It must own only memory: nothing whose destructor
// touches another thread's objects or the process's globals.
template <class T>
void free_in_background(T&& value) {
  auto held = std::make_shared<std::decay_t<T>>(std::forward<T>(value));
  detail::run_detached([held = std::move(held)]() mutable { held.reset(); });
}

}  // namespace qc::jobs
