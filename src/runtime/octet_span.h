// OctetSpan: a run of octets inside an input, as the in-place reads note
// them (a pointer and a 32-bit count, so that the records of a scan stay
// small on every platform).
#pragma once

#include <cstdint>

namespace velt {

struct OctetSpan {
  const uint8_t* data = nullptr;
  int32_t size = 0;
};

}  // namespace velt
