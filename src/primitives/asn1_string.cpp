#include "primitives/asn1_string.h"

namespace velt {

Asn1String::Asn1String() { setContentLength(0); }

const char* Asn1String::render(ByteString& text, int /*indent*/) {
  return copyContentsToText(text, true);
}

Asn1UTF8String::Asn1UTF8String() { setTagNumber(kTagUtf8String); }
const char* Asn1UTF8String::render(ByteString& text, int indent) {
  return Asn1String::render(text, indent);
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

Asn1UniversalString::Asn1UniversalString() { setTagNumber(kTagUniversalString); }
bool Asn1UniversalString::isValidChar(uint8_t) const { return true; }

Asn1BMPString::Asn1BMPString() { setTagNumber(kTagBmpString); }
const char* Asn1BMPString::render(ByteString& text, int indent) {
  return Asn1String::render(text, indent);
}
bool Asn1BMPString::isValidChar(uint8_t) const { return true; }

}  // namespace velt
