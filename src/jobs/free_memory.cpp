#include "jobs/free_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qc::jobs {

void give_back_free_memory() {
#if defined(__GLIBC__)
  ::malloc_trim(0);  // every arena's free pages, not only the main heap's top
#endif
}

}  // namespace qc::jobs
