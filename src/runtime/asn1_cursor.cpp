#include "runtime/asn1_cursor.h"

namespace velt {

ParsedHeader Asn1Cursor::parseHeader(const uint8_t* octets, int64_t available) {
  ParsedHeader header;
  ParsedHeader* out = &header;
  const ParsedHeader refused;
  if (available < 2) return refused;  // an identifier and a length octet at least
  int64_t pos = 0;
  const uint8_t first = octets[pos++];
  int32_t number = first & 0x1F;
  if (number == 31) {
    const uint8_t second = octets[pos++];
    if (second <= 0x7F) {
      number = second;
    } else {
      if (pos >= available) return refused;
      // The third octet is taken whole; longer identifiers are not supported.
      number = (second & 0x7F) * 128 + octets[pos++];
    }
  }
  const int64_t identifierSize = pos;
  if (pos >= available) return refused;
  const uint8_t lengthOctet = octets[pos++];
  uint32_t length = 0;
  if (lengthOctet < 0x80) {
    length = lengthOctet;
  } else {
    // 0x80 (indefinite) gives a count of 0 and so the length 0. Only the last
    // four octets of a long count survive the 32-bit accumulation.
    const int count = lengthOctet & 0x7F;
    if (pos + count > available) return refused;
    for (int i = 0; i < count; ++i) length = (length << 8) | octets[pos++];
  }
  if (static_cast<int32_t>(length) < 0) return refused;
  out->number = number;
  out->length = static_cast<int32_t>(length);
  out->headerSize = static_cast<int32_t>(pos);
  out->identifier = first;
  out->identifierSize = static_cast<uint8_t>(identifierSize);
  out->lengthOctet = lengthOctet;
  return header;
}

}  // namespace velt
