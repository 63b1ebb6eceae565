#pragma once
// Work spread over the pool leaves its freed memory in each thread's allocator arena, where it
// stays resident until something there reuses it. After a burst (reading every thread file at
// start) the free pages go back to the system.
//
// A big owner going away (every thread's timeline at the quit) frees its pieces one by one,
// which takes longer than the work it did: `free_in_background` hands them to a thread of their
// own that nobody waits for. When the process ends first, the system takes the rest at once.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace qc::jobs {

void give_back_free_memory();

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
