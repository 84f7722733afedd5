#pragma once
// Counts every heap allocation of the process. A benchmark is one source
// file, so this header is included once per program and may define the
// replacement allocation functions.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

namespace BenchSupport {
inline long allocationCount = 0;

// Allocations per call made by `calls` calls since `before`, as a counter.
inline benchmark::Counter AllocationsPerCall(long before, double calls) {
    return benchmark::Counter(static_cast<double>(allocationCount - before) / calls);
}
}  // namespace BenchSupport

void* operator new(std::size_t size) {
    ++BenchSupport::allocationCount;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
