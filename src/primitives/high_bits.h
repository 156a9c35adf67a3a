// Whether any of a run of octets has its high bit set, read a word at a time.
// Shared by the checks that most octets pass (ASCII text, identifiers whose
// arcs each fit in one octet), where an octet-by-octet loop costs more than
// the rest of the check.
#pragma once

#include <cstdint>
#include <cstring>

namespace velt {

// The octets are read only inside [octets, octets + count): the last word,
// and the two halves of a short run, overlap the ones before them.
inline bool anyHighBit(const uint8_t* octets, int32_t count) {
  if (count >= 8) {
    uint64_t seen = 0;
    uint64_t word = 0;
    for (int32_t i = 0; i + 8 <= count; i += 8) {
      std::memcpy(&word, octets + i, 8);
      seen |= word;
    }
    std::memcpy(&word, octets + count - 8, 8);
    return ((seen | word) & 0x8080808080808080u) != 0;
  }
  if (count >= 4) {
    uint32_t first = 0;
    uint32_t last = 0;
    std::memcpy(&first, octets, 4);
    std::memcpy(&last, octets + count - 4, 4);
    return ((first | last) & 0x80808080u) != 0;
  }
  if (count >= 2) {
    uint16_t first = 0;
    uint16_t last = 0;
    std::memcpy(&first, octets, 2);
    std::memcpy(&last, octets + count - 2, 2);
    return ((first | last) & 0x8080u) != 0;
  }
  return count == 1 && (octets[0] & 0x80) != 0;
}

}  // namespace velt
