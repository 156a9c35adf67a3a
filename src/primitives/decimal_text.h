// Unsigned numbers of any size in decimal: the arcs of identifiers and the
// values of integers. The conversion splits the number in halves and joins
// the halves' decimals with a Karatsuba product by a power of two held in
// base 10^9, so that its time grows as the length to the power 1.6 and a
// megabyte-long arc takes seconds, not minutes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velt {

// The decimal of the unsigned number whose big-endian digits of
// bitsPerDigit bits each (7 for an identifier's subidentifier, 8 for an
// integer's octets) are the low bits of digits[0..count), less subtrahend
// (which must not exceed it); "0" when that is 0.
std::string decimalOfDigits(const uint8_t* digits, size_t count, int bitsPerDigit,
                            uint32_t subtrahend = 0);

}  // namespace velt
