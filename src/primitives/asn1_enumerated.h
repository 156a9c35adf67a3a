// ENUMERATED: an INTEGER's contents under universal tag 10, for the status
// and reason codes that are lists of named numbers.
#pragma once

#include "primitives/asn1_integer.h"

namespace velt {

class Asn1Enumerated : public Asn1Integer {
 public:
  static constexpr uint8_t kIdentifier = 0x0A;
  Asn1Enumerated() { setTagNumber(10); }
};

}  // namespace velt
