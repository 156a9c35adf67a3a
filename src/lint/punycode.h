// Code points of UTF-8 text, and RFC 3492's Punycode, by which an
// internationalised domain label travels as an A-label ("xn--" and ASCII)
// in a dNSName and is read back as its U-label.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velt::lint {

// The code points of UTF-8 text, appended to out; false for ill-formed
// UTF-8 (a bad lead or continuation octet, an over-long form, a surrogate,
// a value above U+10FFFF, a sequence cut short).
[[nodiscard]] bool utf8CodePoints(std::string_view text, std::vector<uint32_t>& out);

// The A-label of a label's code points: "xn--", the basic (ASCII) code
// points, a hyphen when there were any, then the deltas.
std::string punycodeEncode(const std::vector<uint32_t>& label);

// The code points an A-label's part after "xn--" encodes, appended to out;
// false when it is no Punycode (a character outside the digits, a delta
// that overflows) or decodes to what is no Unicode scalar value (a
// surrogate, a value above U+10FFFF).
[[nodiscard]] bool punycodeDecode(std::string_view encoded, std::vector<uint32_t>& out);

// Whether a label is an A-label by its prefix ("xn--", any case).
bool isALabel(std::string_view label);

}  // namespace velt::lint
