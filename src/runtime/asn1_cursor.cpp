#include "runtime/asn1_cursor.h"

namespace velt {

ParsedHeader Asn1Cursor::parseHeader(const uint8_t* octets, int64_t available,
                                     Shortfall* why) {
  ParsedHeader header;
  ParsedHeader* out = &header;
  const ParsedHeader refused;
  // The header needs at least n octets, of which available are there.
  auto cut = [why, &refused](int64_t n) {
    if (why) {
      why->needed = n;
      why->headerCut = true;
    }
    return refused;
  };
  if (available < 1) return cut(2);
  const uint8_t first = octets[0];
  // An identifier and a length octet at least.
  if (available < 2) return cut((first & 0x1F) == 0x1F ? 3 : 2);
  int64_t pos = 1;
  int32_t number = first & 0x1F;
  if (number == 31) {
    const uint8_t second = octets[pos++];
    if (second <= 0x7F) {
      number = second;
    } else {
      if (pos >= available) return cut(pos + 2);
      // The third octet is taken whole; longer identifiers are not supported.
      number = (second & 0x7F) * 128 + octets[pos++];
    }
  }
  const int64_t identifierSize = pos;
  if (pos >= available) return cut(pos + 1);
  const uint8_t lengthOctet = octets[pos++];
  uint32_t length = 0;
  if (lengthOctet < 0x80) {
    length = lengthOctet;
  } else {
    // 0x80 (indefinite) gives a count of 0 and so the length 0. A count of
    // more than four octets is read as long as the octets it shifts out are
    // zero; any other octet makes a length of 2^32 or more, beyond every
    // input, which is refused as a length above 31 bits is.
    const int count = lengthOctet & 0x7F;
    if (pos + count > available) return cut(pos + count);
    bool beyond32Bits = false;
    for (int i = 0; i < count; ++i) {
      beyond32Bits = beyond32Bits || (length >> 24) != 0;
      length = (length << 8) | octets[pos++];
    }
    if (beyond32Bits) length = UINT32_MAX;
  }
  if (static_cast<int32_t>(length) < 0) {
    if (why) {
      why->needed = pos + static_cast<int64_t>(length);
      why->lengthTooLarge = true;
    }
    return refused;
  }
  out->number = number;
  out->length = static_cast<int32_t>(length);
  out->headerSize = static_cast<int32_t>(pos);
  out->identifier = first;
  out->identifierSize = static_cast<uint8_t>(identifierSize);
  out->lengthOctet = lengthOctet;
  return header;
}

Asn1Cursor::Shortfall Asn1Cursor::shortfall() const {
  Shortfall why;
  const ParsedHeader header = parseHeader(p_, size_, &why);
  if (header.headerSize != 0 && header.elementSize() > size_) why.needed = header.elementSize();
  return why;
}

}  // namespace velt
