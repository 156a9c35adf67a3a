// The structure-aware mutator as libFuzzer's custom mutator and crossover,
// linked into the targets that read whole certificates.
#include <cstddef>
#include <cstdint>

#include "der_mutator.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
  velt::fuzz::DerMutator mutator(seed, LLVMFuzzerMutate);
  return mutator.mutate(data, size, maxSize);
}

extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* data1, size_t size1,
                                            const uint8_t* data2, size_t size2, uint8_t* out,
                                            size_t maxOutSize, unsigned int seed) {
  velt::fuzz::DerMutator mutator(seed, LLVMFuzzerMutate);
  return mutator.crossOver(data1, size1, data2, size2, out, maxOutSize);
}
