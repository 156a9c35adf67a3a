/* Heap allocations made by the calling thread, counted by the malloc family
 * that alloc_counter.c puts in front of the C library's. operator new of the
 * C++ runtime allocates through malloc, so it is counted as well, in every
 * library the benchmark loads. The counting runs are single-threaded; each
 * thread of a threaded run counts into its own variable, so the count costs
 * no shared memory traffic there. */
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
