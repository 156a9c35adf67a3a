#include "primitives/asn1_string.h"

#include "primitives/codepage_convert.h"
#include "primitives/scratch_buffer.h"

namespace velt {

Asn1String::Asn1String() { setContentLength(0); }

// Octets unchanged, zero octets included.

const char* Asn1String::render(ByteString& text, int /*indent*/) {
  return copyContentsToText(text, true);
}

Asn1UTF8String::Asn1UTF8String() { setTagNumber(kTagUtf8String); }
// A UTF-8 sequence of k octets never needs more than k octets of the local
// code page, so the contents' length plus the terminating zero suffices.
const char* Asn1UTF8String::render(ByteString& text, int /*indent*/) {
  const int32_t n = tag_.length > 0 ? tag_.length : 0;
  ScratchBuffer<uint8_t, 256> buffer(static_cast<size_t>(n) + 1, true);
  utf8ToLocal(contents(), n, buffer.data());
  text.append(reinterpret_cast<const char*>(buffer.data()));
  return text.c_str();
}
bool Asn1UTF8String::isValidChar(uint8_t) const { return true; }

Asn1NumericString::Asn1NumericString() { setTagNumber(kTagNumericString); }
bool Asn1NumericString::isValidChar(uint8_t c) const { return c >= '0' && c <= '9'; }

Asn1PrintableString::Asn1PrintableString() { setTagNumber(kTagPrintableString); }
bool Asn1PrintableString::isValidChar(uint8_t) const { return true; }

Asn1TeletexString::Asn1TeletexString() { setTagNumber(kTagTeletexString); }
bool Asn1TeletexString::isValidChar(uint8_t) const { return true; }

Asn1IA5String::Asn1IA5String() { setTagNumber(kTagIa5String); }
bool Asn1IA5String::isValidChar(uint8_t) const { return true; }

Asn1VisibleString::Asn1VisibleString() { setTagNumber(kTagVisibleString); }
bool Asn1VisibleString::isValidChar(uint8_t c) const { return c >= 0x20 && c <= 0x7E; }

Asn1UniversalString::Asn1UniversalString() { setTagNumber(kTagUniversalString); }
bool Asn1UniversalString::isValidChar(uint8_t) const { return true; }

Asn1BMPString::Asn1BMPString() { setTagNumber(kTagBmpString); }
// A UTF-16 unit becomes at most two octets of a double-byte code page, so the
// contents' length plus the terminating zero suffices.
const char* Asn1BMPString::render(ByteString& text, int /*indent*/) {
  const int32_t n = tag_.length > 0 ? tag_.length : 0;
  ScratchBuffer<uint8_t, 256> buffer(static_cast<size_t>(n) + 1, true);
  convertFromWide(contents(), n, buffer.data(), true, kCodePageActive);
  text.append(reinterpret_cast<const char*>(buffer.data()));
  return text.c_str();
}
bool Asn1BMPString::isValidChar(uint8_t) const { return true; }

}  // namespace velt
