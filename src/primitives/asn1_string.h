// The character string types. Every variant keeps its content octets exactly
// as decoded; they differ only in their universal tag and in how they render.
// BMPString and UTF8String render converted to the local code page, the
// others render their octets unchanged. Decoding never checks the character
// set or a size constraint.
#pragma once

#include <cstdint>

#include "primitives/asn1_primitive.h"

namespace velt {

// The universal tag numbers of the string types; a string's identifier octet
// in its primitive form is its number.
constexpr int32_t kTagUtf8String = 12;
constexpr int32_t kTagNumericString = 18;
constexpr int32_t kTagPrintableString = 19;
constexpr int32_t kTagTeletexString = 20;
constexpr int32_t kTagIa5String = 22;
constexpr int32_t kTagVisibleString = 26;
constexpr int32_t kTagUniversalString = 28;
constexpr int32_t kTagBmpString = 30;

// Abstract: slot 6 has no base version. Fresh contents are empty.
class Asn1String : public Asn1Primitive {
 public:
  Asn1String();
  // Slot 2: the octets unchanged; BMPString and UTF8String convert.
  const char* render(ByteString& text, int indent) override;
  // Slot 6: whether one octet is allowed in the type.
  virtual bool isValidChar(uint8_t c) const = 0;
};

class Asn1UTF8String : public Asn1String {
 public:
  static constexpr uint8_t kIdentifier = kTagUtf8String;
  Asn1UTF8String();
  const char* render(ByteString& text, int indent) override;
  bool isValidChar(uint8_t c) const override;
};

class Asn1NumericString : public Asn1String {
 public:
  static constexpr uint8_t kIdentifier = kTagNumericString;
  Asn1NumericString();
  bool isValidChar(uint8_t c) const override;  // '0' to '9' only
};

class Asn1PrintableString : public Asn1String {
 public:
  static constexpr uint8_t kIdentifier = kTagPrintableString;
  Asn1PrintableString();
  bool isValidChar(uint8_t c) const override;
};

class Asn1TeletexString : public Asn1String {
 public:
  static constexpr uint8_t kIdentifier = kTagTeletexString;
  Asn1TeletexString();
  bool isValidChar(uint8_t c) const override;
};

class Asn1IA5String : public Asn1String {
 public:
  static constexpr uint8_t kIdentifier = kTagIa5String;
  Asn1IA5String();
  bool isValidChar(uint8_t c) const override;
};

// ISO 646 graphic characters and space; rendered as they are.
class Asn1VisibleString : public Asn1String {
 public:
  static constexpr uint8_t kIdentifier = kTagVisibleString;
  Asn1VisibleString();
  bool isValidChar(uint8_t c) const override;  // 0x20 to 0x7E
};

// Four octets per character; renders them as they are, zero octets included.
class Asn1UniversalString : public Asn1String {
 public:
  static constexpr uint8_t kIdentifier = kTagUniversalString;
  Asn1UniversalString();
  bool isValidChar(uint8_t c) const override;
};

// UTF-16 big-endian.
class Asn1BMPString : public Asn1String {
 public:
  static constexpr uint8_t kIdentifier = kTagBmpString;
  Asn1BMPString();
  const char* render(ByteString& text, int indent) override;
  bool isValidChar(uint8_t c) const override;
};


}  // namespace velt
