// Distinguished names and their attribute values.
#pragma once

#include "primitives/asn1_object_id.h"
#include "primitives/asn1_string.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_list.h"
#include "runtime/layout_walk.h"
#include "runtime/type_and_value.h"
#include "types/x509/attribute_value_factory.h"

namespace velt {

// DirectoryString ::= CHOICE {
//   teletexString TeletexString, printableString PrintableString,
//   universalString UniversalString, utf8String UTF8String,
//   bmpString BMPString, ia5String IA5String }
// The sixth alternative, ia5String, is ours; no size constraint is checked.
//
// Only the chosen alternative exists: it is made in the value's own room
// when the element's tag names it (a name holds one DirectoryString per
// attribute, and six alternatives each would be most of a tree). inner()
// is that alternative, of its concrete class; a fresh value has
// printableString chosen. So it has no component table: there is no member
// per alternative for a row to name.
class DirectoryString : public Asn1DeferredChoice {
 public:
  DirectoryString();
  ~DirectoryString() override;
  const char* render(ByteString& text, int indent) override;
  [[nodiscard]] int32_t decodeContents(DecodeContext& dc, Asn1Value* context) override;
  bool rulesOutAlternatives(uint8_t identifier) const override;
  const char* chosenName() const override;

  // The chosen alternative.
  Asn1String* chosen() const { return static_cast<Asn1String*>(inner_); }
  // Makes a fresh, empty alternative of this universal tag number the
  // chosen one, in place of the former; nullptr (and nothing changed) for a
  // number that is none of the six.
  Asn1String* choose(int32_t tagNumber);
  // Index of the chosen alternative in the order above.
  int chosenIndex() const;
  // Whether an element whose identifier octet is identifier is one of the
  // six alternatives: universal, primitive, exactly the alternative's tag.
  // The rule of rulesOutAlternatives and of the in-place walk.
  static bool takesIdentifier(uint8_t identifier) {
    switch (identifier) {
      case 0x0C:  // UTF8String
      case 0x13:  // PrintableString
      case 0x14:  // TeletexString
      case 0x16:  // IA5String
      case 0x1C:  // UniversalString
      case 0x1E:  // BMPString
        return true;
      default:
        return false;
    }
  }

  // The alternative of that name when it is the chosen one, else nullptr.
  Asn1TeletexString* teletexString() const;
  Asn1PrintableString* printableString() const;
  Asn1UniversalString* universalString() const;
  Asn1UTF8String* utf8String() const;
  Asn1BMPString* bmpString() const;
  Asn1IA5String* ia5String() const;

 private:
  Asn1String* chosenWithTag(int32_t tagNumber) const {
    return inner_ && inner_->tagNumber() == tagNumber ? chosen() : nullptr;
  }

  // Every alternative has the size of the string base, so one room holds
  // whichever is chosen.
  alignas(Asn1String) unsigned char room_[sizeof(Asn1String)];
};

// The text that the alternative with this identifier octet (0x0C, 0x13,
// 0x14, 0x16, 0x1C or 0x1E) renders for these content octets, as a zero-
// terminated string in buffer, which holds n + 1 octets: the octets as they
// stand, BMPString and UTF8String converted to the local code page.
// Returns the octets written before the terminating zero (the text may hold
// zero octets of its own before them).
int32_t renderDirectoryStringOctets(uint8_t identifier, const uint8_t* octets, int32_t n,
                                    uint8_t* buffer);

// The same alternatives; a fresh value has ia5String chosen.
class EmailAddressString : public DirectoryString {
 public:
  EmailAddressString();
};

// AttributeValue ::= ANY DEFINED BY AttributeType: the factory picks the value
// type from the attribute's identifier.
class AttributeValue : public Asn1OpenType {
 public:
  std::unique_ptr<Asn1Value> newValue(Asn1Value* context) override;
  std::unique_ptr<Asn1Value> newFullProfileValue(Asn1Value* context) override;
};

// AttributeTypeAndValue ::= SEQUENCE { type AttributeType, value AttributeValue }
class AttributeTypeAndValue : public TypeAndValue {
 public:
  AttributeTypeAndValue();
  AttributeValue valueHolderMember;
};

template <>
struct ComponentTable<AttributeTypeAndValue> {
  static constexpr auto kRows =
      std::make_tuple(Row<&AttributeTypeAndValue::type_>{"w_type"},
                      Row<&AttributeTypeAndValue::valueHolderMember>{"w_value"});
};

// RelativeDistinguishedName ::= SET OF AttributeTypeAndValue (kept in arrival
// order, no size enforced).
class RelativeDistinguishedName : public ListOf<AttributeTypeAndValue, Asn1SetOf> {
 public:
  // Written out (not defaulted), so that the list's make_unique does not
  // zero the whole object before constructing it.
  RelativeDistinguishedName() {}
};

// RDNSequence ::= SEQUENCE OF RelativeDistinguishedName
class RDNSequence : public ListOf<RelativeDistinguishedName> {
 public:
  // Finds the (n+1)-th attribute of the given type in name order. With a tag
  // output: its tag number and its content octets unconverted; without: its
  // text rendering (BMP and UTF-8 strings in the local code page).
  // 0, or kNotFound when there is no such attribute or it holds no value.
  [[nodiscard]] int32_t findAttribute(const char* dashedType, ByteString& text, uint8_t* tag,
                                      int n) const;
};

// Name ::= CHOICE { rdnSequence RDNSequence }
class Name : public Asn1Choice {
 public:
  Name();
  RDNSequence rdnSequence;
};

template <>
struct ComponentTable<Name> {
  static constexpr auto kRows = std::make_tuple(Row<&Name::rdnSequence>{"rdnSequence"});
};

// The value of an attribute whose type the factory gives no DirectoryString
// for: rest, the pair's contents after the type key (the type's contents and
// note, see walkTypeAndValue), read to their end as the tree decodes them
// (types/x509/attribute_value_layout.cpp). All by value, so that the
// caller's key and cursor stay in registers on the common road. Each value
// (a UTF8String, a key info, the certificate request's structures) is walked
// in place as the factory's type for it. Nothing of the value is recorded:
// no NameRecord slot shows an attribute of such a type.
bool walkOtherAttributeValue(LayoutWalk& walk, OctetSpan rest, OctetSpan type, int32_t typeNote,
                             int32_t depth);

// An attribute's value is walked in place where the factory gives a
// DirectoryString for its type (or its emailAddress variant, the same six
// alternatives), and recorded; any other type's value is walked apart.
template <>
struct OpenTypeLayout<AttributeTypeAndValue> {
  template <typename Rec>
  VELT_CURSOR_INLINE static bool walkValue(LayoutWalk& walk, Asn1Cursor& rest,
                                           const WalkElement& key, Rec& rec, int32_t depth) {
    const uint8_t* type = key.contents.data;
    const int32_t n = key.contents.size;
    const bool directoryString = key.note == 0 ? attributeTakesDirectoryString(type, n)
                                               : attributeTakesDirectoryString(type, n, key.note);
    if (!directoryString)
      return walkOtherAttributeValue(walk, OctetSpan{rest.data(), static_cast<int32_t>(rest.size())},
                                     key.contents, key.note, depth);
    WalkElement value;
    if (!layout::readElement(walk, rest, &value)) return false;
    if (!DirectoryString::takesIdentifier(value.identifier) || !rest.empty())
      return walk.refuse(WalkRefusal::kMalformed);
    rec.at(OpenValueTag{}, value);
    return true;
  }
};

}  // namespace velt
