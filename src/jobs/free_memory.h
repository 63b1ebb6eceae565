#pragma once
// Work spread over the pool leaves its freed memory in each thread's allocator arena, where it
// stays resident until something there reuses it. After a burst (reading every thread file at
// start) the free pages go back to the system.

namespace qc::jobs {

void give_back_free_memory();

}  // namespace qc::jobs
