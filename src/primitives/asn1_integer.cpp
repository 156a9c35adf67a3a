/*
 * Converts between int32_t and INTEGER contents in two's complement, and renders a value by name
 * or, when it has none, in hex. Labels go through a temporary integer, so they show the same
 * minimal octets that setInt stores.
 */
#include "primitives/asn1_integer.h"

namespace velt {

Asn1Integer::Asn1Integer() {
  setTagNumber(2);
  inlineBuffer_[0] = 0;
  setContentLength(1);
}

int32_t Asn1Integer::setInt(int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  uint8_t octets[4] = {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16),
                       static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)};
  int skip = 0;
  while (skip < 3 && octets[skip] == 0x00) ++skip;
  // Keeps one zero octet when the next has its top bit set, or 128 (00 80) would read back as
  // -128.
  if (skip > 0 && (octets[skip] & 0x80)) --skip;
  if (skip == 0) {
    while (skip < 3 && octets[skip] == 0xFF) ++skip;
    // Likewise for negatives: -129 stays FF 7F, while -1 shrinks to FF.
    if (skip > 0 && !(octets[skip] & 0x80)) --skip;
  }
  setContents(octets + skip, 4 - skip);
  return v;
}

int32_t Asn1Integer::toIntOf(const uint8_t* contents, int32_t n) {
  if (n <= 0) return 0;
  // Seeding with the sign extends short contents: FF gives -1. Four octets shift the seed out
  // entirely.
  uint32_t value = (contents[0] & 0x80) ? 0xFFFFFFFFu : 0u;
  const int32_t take = n < 4 ? n : 4;
  for (int32_t i = n - take; i < n; ++i) value = (value << 8) | contents[i];
  return static_cast<int32_t>(value);
}

int32_t Asn1Integer::toInt() const { return toIntOf(contents(), contentLength()); }

const char* Asn1NamedInteger::render(ByteString& text, int /*indent*/) {
  const char* name = valueName_ ? valueName_(toInt()) : nullptr;
  if (name) {
    text.append(name);
    return text.c_str();
  }
  return renderHex(text);
}

const char* integerLabel(int32_t n, ByteString& text, bool append, const char* prefix,
                         const char* suffix) {
  Asn1Integer number;
  number.setInt(n);
  if (!append) text.clear();
  text.append(prefix);
  number.renderHex(text);
  text.append(suffix);
  return text.c_str();
}

}  // namespace velt
