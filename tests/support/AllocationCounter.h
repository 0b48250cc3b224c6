#pragma once

#include <cstdint>

// Counts every global operator new and delete in the linking executable, so a
// test can show that a path allocates nothing or releases what it allocated.
namespace AllocationCounter {

int64_t allocations(); // operator new calls so far
int64_t releases();    // operator delete calls on non-null pointers so far

inline int64_t live() { return allocations() - releases(); }

} // namespace AllocationCounter
