#include "primitives/asn1_bit_string.h"
#include "types/algorithms/algorithm_identifier.h"

namespace velt {

std::unique_ptr<Asn1Value> newAlgorithmParameters(const char* dashedText) {
  if (!dashedText) return nullptr;
  return std::make_unique<Asn1AnyValue>();
}

}  // namespace velt
