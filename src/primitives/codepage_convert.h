// The conversions the BMPString and UTF8String renderings use, built on the
// platform's code-page services (codepage.h).
#pragma once

#include <cstdint>

#include "primitives/codepage.h"

namespace velt {

// Exchanges octets 2k and 2k + 1 for every whole pair; an odd last octet
// stays where it is.
void swapBytePairs(uint8_t* octets, int32_t count);

// Converts byteCount / 2 UTF-16 units at wide (big-endian when swap is true,
// else little-endian; the input is never changed) to codePage. out needs
// byteCount + 1 octets: at most byteCount octets are converted, then a zero
// octet is stored after them. Returns the octets converted; 0, and the empty
// text, when the conversion fails.
int32_t convertFromWide(const uint8_t* wide, int32_t byteCount, uint8_t* out, bool swap,
                        uint32_t codePage);

// Converts count octets of codePage text to UTF-16 (little-endian, or
// big-endian when swap is true) into out, which holds 2 * count octets.
// Returns the octets written: 2 * the number of UTF-16 units.
int32_t convertToWide(const uint8_t* multiByte, int32_t count, uint8_t* out, bool swap,
                      uint32_t codePage);

// Whether the active code page keeps every ASCII character as it is (so
// that ASCII UTF-8 converts to the same octets); asked of the platform once.
bool activeCodePageKeepsAscii();

// Converts count octets of UTF-8 to the active code page. out needs count + 1
// octets (no UTF-8 sequence grows in a single- or double-byte code page); a
// zero octet follows the result. Returns the octets converted.
int32_t utf8ToLocal(const uint8_t* utf8, int32_t count, uint8_t* out);

}  // namespace velt
