// The strict reading of a time text as RFC 5280 writes it, to an exact UTC
// instant: UTCTime YYMMDDhhmm[ss] and GeneralizedTime YYYYMMDDhhmmss[.f...],
// each ending in "Z" or an offset +hhmm / -hhmm. UTCTime years 50 to 99 are
// 19xx, 00 to 49 are 20xx. The record's own reading (asn1_time.h) is
// another, older one and stays as it is; this one serves the full profile
// (runtime/decode_profile.h) and the inspection.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velt {

struct TimeTextReading {
  int64_t unixSeconds = 0;
  size_t fractionStart = 0;   // position of the fraction's first digit in the text
  size_t fractionLength = 0;  // 0 when the text has none
};

// False when the text is none of the forms or a field is out of range
// (month 13, day 31 of April, hour 24, minute or second 60, ...).
[[nodiscard]] bool readTimeText(const uint8_t* text, size_t n, bool generalized,
                                TimeTextReading* out);

}  // namespace velt
