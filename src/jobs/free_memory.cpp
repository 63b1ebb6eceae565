#include "jobs/free_memory.h"

#include <pthread.h>

#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qc::jobs {

void give_back_free_memory() {
#if defined(__GLIBC__)
  ::malloc_trim(0);  // every arena's free pages, not only the main heap's top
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
