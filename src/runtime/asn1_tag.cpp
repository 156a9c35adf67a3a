#include "runtime/asn1_tag.h"

namespace velt {

int writeTagHeader(uint8_t* out, int32_t number, int32_t length, uint8_t classBits) {
  const uint8_t c = classBits & 0xE0;
  int pos = 0;
  if (number < 31) {
    out[pos++] = static_cast<uint8_t>(c + number);
  } else if (number <= 127) {
    out[pos++] = static_cast<uint8_t>(c + 0x1F);
    out[pos++] = static_cast<uint8_t>(number);
  } else if (number <= 16383) {
    out[pos++] = static_cast<uint8_t>(c + 0x1F);
    out[pos++] = static_cast<uint8_t>(0x80 + number / 128);
    out[pos++] = static_cast<uint8_t>(number % 128);
  } else if (number <= kLargestThreeOctetNumber) {
    // Beyond 16383 the parser's own form, the one such a number was read
    // from: 0xFF and the rest, above 127, whole in the third octet. It
    // decodes back to the same number.
    out[pos++] = static_cast<uint8_t>(c + 0x1F);
    out[pos++] = 0xFF;
    out[pos++] = static_cast<uint8_t>(number - 127 * 128);
  } else {
    out[pos++] = static_cast<uint8_t>(c + 0x1F);
    out[pos++] = static_cast<uint8_t>(0x80 + (number >> 14));
    out[pos++] = static_cast<uint8_t>(0x80 + ((number >> 7) & 0x7F));
    out[pos++] = static_cast<uint8_t>(number & 0x7F);
  }
  const uint32_t len = static_cast<uint32_t>(length);
  if (length < 128) {
    out[pos++] = static_cast<uint8_t>(len);
  } else {
    const int octets = lengthFieldSize(length) - 1;
    out[pos++] = static_cast<uint8_t>(0x80 + octets);
    for (int i = octets - 1; i >= 0; --i) out[pos++] = static_cast<uint8_t>(len >> (8 * i));
  }
  return pos;
}

}  // namespace velt
