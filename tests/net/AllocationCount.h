#pragma once
// Counts the heap allocations made through operator new in this test program,
// so that a test can state that a code path allocates nothing.
#include <cstddef>

namespace nettest {

// Allocations made so far (all threads).
std::size_t allocationCount();

}  // namespace nettest
