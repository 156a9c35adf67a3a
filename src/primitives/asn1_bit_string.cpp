/*
 * Builds zeroed BIT STRING contents, reads their bits singly or as an integer, and renders the set
 * ones as names. The readers share one length rule, which subtracts the leading unused-bit count,
 * and unnamed bits get their label from integerLabel.
 */
#include "primitives/asn1_bit_string.h"

#include <cstring>

#include "primitives/asn1_integer.h"

namespace velt {

Asn1BitString::Asn1BitString() {
  setTagNumber(3);
  inlineBuffer_[0] = 0;
  setContentLength(1);
}

void Asn1BitString::initBits(int32_t n) {
  if (n < 0) n = 0;
  const int32_t length = (n + 7) / 8 + 1;
  allocContents(length);
  std::memset(mutableContents(), 0, static_cast<size_t>(length));
  // For n = 10 the length is 3 and the count 6; the outer modulo turns 8 into 0 when n is a
  // multiple of 8.
  mutableContents()[0] = static_cast<uint8_t>((8 - n % 8) % 8);
  setContentLength(length);
}

int32_t Asn1BitString::significantBitsOf(const uint8_t* contents, int32_t length) {
  if (length <= 0) return 0;
  // 64-bit arithmetic, since 8 * length could overflow an int32_t.
  return static_cast<int32_t>(8 * static_cast<int64_t>(length) - contents[0] - 8);
}

int32_t Asn1BitString::significantBits() const {
  return significantBitsOf(contents(), tag_.length);
}

int Asn1BitString::bit(int32_t i) const {
  if (i < 0 || i >= significantBits()) return 0;
  return (contents()[1 + i / 8] >> (7 - i % 8)) & 1;
}

int32_t Asn1BitString::bitsAsIntOf(const uint8_t* contents, int32_t length) {
  int32_t s = significantBitsOf(contents, length);
  if (s <= 0) return 0;
  if (s > 32) s = 32;
  // The octets looked up once: bit(i) for each i < s, which is in range.
  const uint8_t* octets = contents + 1;
  uint32_t value = 0;
  // Octet A0 with 5 unused bits has bits 0 and 2 set, giving 1 + 4 = 5.
  for (int32_t i = 0; i < s; ++i)
    if ((octets[i / 8] >> (7 - i % 8)) & 1) value |= 1u << i;
  return static_cast<int32_t>(value);
}

int32_t Asn1BitString::bitsAsInt() const { return bitsAsIntOf(contents(), tag_.length); }

const char* Asn1NamedBitString::render(ByteString& text, int /*indent*/) {
  const int32_t s = significantBits();
  bool any = false;
  for (int32_t i = 0; i < s; ++i) {
    if (!bit(i)) continue;
    const char* name = bitName_ ? bitName_(i) : nullptr;
    if (name) {
      text.append(name);
    } else {
      ByteString label;
      integerLabel(i, label, false, "", "");
      text.append(label.c_str());
    }
    text.append(',');
    any = true;
  }
  // Drops only a comma added above, not the caller's text.
  if (any) text.popBack();
  return text.c_str();
}

}  // namespace velt
