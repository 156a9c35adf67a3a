/* Heap allocations made by this process, counted by the malloc family that
 * alloc_counter.c puts in front of the C library's. operator new of the C++
 * runtime allocates through malloc, so it is counted as well, in every
 * library the benchmark loads. */
#ifndef VELT_BENCH_ALLOC_COUNTER_H
#define VELT_BENCH_ALLOC_COUNTER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

uint64_t velt_bench_allocation_count(void);

#ifdef __cplusplus
}
#endif

#endif
