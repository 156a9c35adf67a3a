// OctetSpan: a run of octets inside an input, as the walks note them (a
// pointer and a 32-bit count, so that the records of a walk stay small on
// every platform).
#pragma once

#include <cstdint>

namespace velt {

struct OctetSpan {
  const uint8_t* data = nullptr;
  int32_t size = 0;
};

}  // namespace velt
