// General names, the request message's certificate identifier and the key
// usage bit string.
#pragma once

#include <tuple>

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "primitives/asn1_object_id.h"
#include "primitives/asn1_string.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_sequence.h"
#include "runtime/layout_walk.h"
#include "types/x400/or_address.h"
#include "types/x509/extension_support.h"
#include "types/x509/name.h"

namespace velt {

// OtherName ::= SEQUENCE {
//   type-id OBJECT IDENTIFIER, value [0] EXPLICIT ANY DEFINED BY type-id }
class OtherName : public Asn1Sequence {
 public:
  OtherName();
  Asn1ObjectId typeId;
  UninterpretedValue value;  // read as text by the inspection for the types it knows
};

template <>
struct ComponentTable<OtherName> {
  static constexpr auto kRows = std::make_tuple(
      Row<&OtherName::typeId>{"type_id"}, Row<&OtherName::value>{"value", explicitTag(0)});
};

// EDIPartyName ::= SEQUENCE {
//   nameAssigner [0] DirectoryString OPTIONAL, partyName [1] DirectoryString }
class EDIPartyName : public Asn1Sequence {
 public:
  EDIPartyName();
  DirectoryString nameAssigner;
  DirectoryString partyName;
};

template <>
struct ComponentTable<EDIPartyName> {
  static constexpr auto kRows = std::make_tuple(
      Row<&EDIPartyName::nameAssigner>{"nameAssigner", implicitTag(0), Presence::kOptional},
      Row<&EDIPartyName::partyName>{"partyName", implicitTag(1)});
};

// GeneralName ::= CHOICE {
//   otherName [0] OtherName, rfc822Name [1] IA5String, dNSName [2] IA5String,
//   x400Address [3] ORAddress, directoryName [4] Name,
//   ediPartyName [5] EDIPartyName, uniformResourceIdentifier [6] IA5String,
//   iPAddress [7] OCTET STRING, registeredID [8] OBJECT IDENTIFIER }
// All tags implicit; on the Name (a CHOICE) the tag wraps the name.
//
// Only the chosen alternative exists, made (from the current arena, when
// there is one) when the element's tag names it: a list of general names
// holds one per entry, and the nine alternatives together, an ORAddress
// among them, are some kilobytes. inner() is that alternative, of its
// concrete class; a fresh value has none chosen. So it has no component
// table: there is no member per alternative for a row to name.
class GeneralName : public Asn1DeferredChoice {
 public:
  // The alternatives' indexes, which are also their context tag numbers.
  enum Alternative : int {
    kOtherName = 0,
    kRfc822Name = 1,
    kDNSName = 2,
    kX400Address = 3,
    kDirectoryName = 4,
    kEdiPartyName = 5,
    kUniformResourceIdentifier = 6,
    kIPAddress = 7,
    kRegisteredID = 8,
  };

  GeneralName() = default;
  ~GeneralName() override;
  const char* render(ByteString& text, int indent) override;
  [[nodiscard]] int32_t decodeContents(DecodeContext& dc, Asn1Value* context) override;
  bool rulesOutAlternatives(uint8_t identifier) const override;
  const char* chosenName() const override;

  // Index of the chosen alternative, -1 when none is chosen.
  int chosenIndex() const { return chosen_; }
  // Makes a fresh alternative (an Alternative above) the chosen one, in
  // place of the former; nullptr (and nothing changed) for another index.
  // Throws std::bad_alloc when memory runs out.
  Asn1Value* choose(int alternative);

  // The alternative of that name when it is the chosen one, else nullptr.
  OtherName* otherName() const { return chosenAs<OtherName>(kOtherName); }
  Asn1IA5String* rfc822Name() const { return chosenAs<Asn1IA5String>(kRfc822Name); }
  Asn1IA5String* dNSName() const { return chosenAs<Asn1IA5String>(kDNSName); }
  ORAddress* x400Address() const { return chosenAs<ORAddress>(kX400Address); }
  Name* directoryName() const { return chosenAs<Name>(kDirectoryName); }
  EDIPartyName* ediPartyName() const { return chosenAs<EDIPartyName>(kEdiPartyName); }
  Asn1IA5String* uniformResourceIdentifier() const {
    return chosenAs<Asn1IA5String>(kUniformResourceIdentifier);
  }
  Asn1OctetString* iPAddress() const { return chosenAs<Asn1OctetString>(kIPAddress); }
  Asn1ObjectId* registeredID() const { return chosenAs<Asn1ObjectId>(kRegisteredID); }

 private:
  template <typename T>
  T* chosenAs(int alternative) const {
    return chosen_ == alternative ? static_cast<T*>(inner_) : nullptr;
  }
  void destroyChosen();

  int chosen_ = -1;
};

// The alternatives' types, in the order of their tag numbers: what the tree
// makes for the element's tag and what the in-place walk reads it as.
template <>
struct TaggedAlternatives<GeneralName> {
  using Types = std::tuple<OtherName, Asn1IA5String, Asn1IA5String, ORAddress, Name, EDIPartyName,
                           Asn1IA5String, Asn1OctetString, Asn1ObjectId>;
};

// CertId ::= SEQUENCE { issuer GeneralName, serialNumber INTEGER }
class CertId : public Asn1Sequence {
 public:
  CertId();
  GeneralName issuer;
  Asn1Integer serialNumber;
};

template <>
struct ComponentTable<CertId> {
  static constexpr auto kRows = std::make_tuple(Row<&CertId::issuer>{"issuer"},
                                                Row<&CertId::serialNumber>{"serialNumber"});
};

// The key usage bit names (bits 0 to 8) in the GB code page; nullptr for
// every other bit number.
const char* keyUsageBitName(int32_t bit);

// KeyUsage ::= BIT STRING { digitalSignature(0) .. decipherOnly(8) }
// A fresh value holds nine clear bits (07 00 00).
class KeyUsageBits : public Asn1NamedBitString {
 public:
  KeyUsageBits();
};

}  // namespace velt
