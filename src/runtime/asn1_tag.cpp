#include "runtime/asn1_tag.h"

#include "runtime/asn1_errors.h"

namespace velt {

int32_t parseTagLength(const uint8_t* octets, int64_t available, ParsedHeader* out) {
  if (available < 2) return kMalformed;  // an identifier and a length octet at least
  int64_t pos = 0;
  const uint8_t first = octets[pos++];
  int32_t number = first & 0x1F;
  if (number == 31) {
    const uint8_t second = octets[pos++];
    if (second <= 0x7F) {
      number = second;
    } else {
      if (pos >= available) return kMalformed;
      // The third octet is taken whole; longer identifiers are not supported.
      number = (second & 0x7F) * 128 + octets[pos++];
    }
  }
  if (pos >= available) return kMalformed;
  const uint8_t lengthOctet = octets[pos++];
  uint32_t length = 0;
  if (lengthOctet < 0x80) {
    length = lengthOctet;
  } else {
    // 0x80 (indefinite) gives a count of 0 and so the length 0. Only the last
    // four octets of a long count survive the 32-bit accumulation.
    const int count = lengthOctet & 0x7F;
    if (pos + count > available) return kMalformed;
    for (int i = 0; i < count; ++i) length = (length << 8) | octets[pos++];
  }
  if (static_cast<int32_t>(length) < 0) return kMalformed;
  out->number = number;
  out->length = static_cast<int32_t>(length);
  out->headerSize = static_cast<int32_t>(pos);
  out->identifier = first;
  return 0;
}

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
