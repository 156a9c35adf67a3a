// The IP address and AS identifier delegation extensions (RFC 3779).
#pragma once

#include <cstdint>
#include <memory>

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "primitives/asn1_scalar.h"
#include "runtime/asn1_errors.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_sequence.h"
#include "types/x509/extension_support.h"

namespace velt {

// A CHOICE of two alternatives told apart by their universal identifiers
// (Alternatives::kFirstIdentifier, kSecondIdentifier), which makes only the
// chosen one: a resource list holds one per entry, and both together would
// be most of its tree. inner() is the chosen alternative, of its class.
template <typename Alternatives>
class TwoAlternativeChoice : public Asn1DeferredChoice {
 public:
  using First = typename Alternatives::First;
  using Second = typename Alternatives::Second;

  TwoAlternativeChoice() = default;
  ~TwoAlternativeChoice() override { delete inner_; }

  [[nodiscard]] int32_t decodeContents(DecodeContext& dc, Asn1Value* /*context*/) override {
    int32_t number = 0;
    uint8_t classAndForm = 0;
    if (!peekElementTag(&number, &classAndForm) || number > 30) return kUnexpectedTag;
    const uint8_t identifier = static_cast<uint8_t>(classAndForm | number);
    std::unique_ptr<Asn1Value> made;
    if (identifier == Alternatives::kFirstIdentifier)
      made = std::make_unique<First>();
    else if (identifier == Alternatives::kSecondIdentifier)
      made = std::make_unique<Second>();
    else
      return kUnexpectedTag;
    delete inner_;
    inner_ = nullptr;
    second_ = identifier == Alternatives::kSecondIdentifier;
    setInner(made.release());
    return decodeAlternative(dc, inner_);
  }
  bool rulesOutAlternatives(uint8_t identifier) const override {
    return identifier != Alternatives::kFirstIdentifier &&
           identifier != Alternatives::kSecondIdentifier;
  }
  const char* chosenName() const override {
    return inner_ ? (second_ ? Alternatives::kSecondName : Alternatives::kFirstName) : nullptr;
  }
  const char* render(ByteString& text, int indent) override {
    return inner_ ? renderAlternative(text, indent, chosenName()) : text.c_str();
  }

  // The alternative when it is the chosen one, else nullptr.
  First* first() const { return inner_ && !second_ ? static_cast<First*>(inner_) : nullptr; }
  Second* second() const { return inner_ && second_ ? static_cast<Second*>(inner_) : nullptr; }

 private:
  bool second_ = false;
};

// IPAddress ::= BIT STRING
using IpAddress = Asn1BitString;

// IPAddressRange ::= SEQUENCE {
//   min IPAddress,
//   max IPAddress }
class IpAddressRange : public Asn1Sequence {
 public:
  IpAddressRange();
  IpAddress min;
  IpAddress max;
};

template <>
struct ComponentTable<IpAddressRange> {
  static constexpr auto kRows =
      std::make_tuple(Row<&IpAddressRange::min>{"min"}, Row<&IpAddressRange::max>{"max"});
};

// IPAddressOrRange ::= CHOICE {
//   addressPrefix IPAddress,
//   addressRange  IPAddressRange }
struct IpAddressOrRangeAlternatives {
  using First = IpAddress;
  using Second = IpAddressRange;
  static constexpr uint8_t kFirstIdentifier = IpAddress::kIdentifier;
  static constexpr uint8_t kSecondIdentifier = Asn1Sequence::kIdentifier;
  static constexpr const char* kFirstName = "addressPrefix";
  static constexpr const char* kSecondName = "addressRange";
};
using IpAddressOrRange = TwoAlternativeChoice<IpAddressOrRangeAlternatives>;

// addressesOrRanges SEQUENCE OF IPAddressOrRange
class IpAddressesOrRanges : public ListOf<IpAddressOrRange> {};

// IPAddressChoice ::= CHOICE {
//   inherit           NULL,  -- the issuer's resources
//   addressesOrRanges SEQUENCE OF IPAddressOrRange }
class IpAddressChoice : public Asn1Choice {
 public:
  IpAddressChoice();
  Asn1Null inherit;
  IpAddressesOrRanges addressesOrRanges;
};

template <>
struct ComponentTable<IpAddressChoice> {
  static constexpr auto kRows =
      std::make_tuple(Row<&IpAddressChoice::inherit>{"inherit"},
                      Row<&IpAddressChoice::addressesOrRanges>{"addressesOrRanges"});
};

// IPAddressFamily ::= SEQUENCE {
//   addressFamily   OCTET STRING (SIZE (2..3)),  -- AFI, optional SAFI
//   ipAddressChoice IPAddressChoice }
class IpAddressFamily : public Asn1Sequence {
 public:
  IpAddressFamily();
  Asn1OctetString addressFamily;
  IpAddressChoice ipAddressChoice;
};

template <>
struct ComponentTable<IpAddressFamily> {
  static constexpr auto kRows =
      std::make_tuple(Row<&IpAddressFamily::addressFamily>{"addressFamily"},
                      Row<&IpAddressFamily::ipAddressChoice>{"ipAddressChoice"});
};

// IPAddrBlocks ::= SEQUENCE OF IPAddressFamily
class IpAddrBlocks : public ListOf<IpAddressFamily> {};

// ASId ::= INTEGER
using AsId = Asn1Integer;

// ASRange ::= SEQUENCE {
//   min ASId,
//   max ASId }
class AsRange : public Asn1Sequence {
 public:
  AsRange();
  AsId min;
  AsId max;
};

template <>
struct ComponentTable<AsRange> {
  static constexpr auto kRows =
      std::make_tuple(Row<&AsRange::min>{"min"}, Row<&AsRange::max>{"max"});
};

// ASIdOrRange ::= CHOICE {
//   id    ASId,
//   range ASRange }
struct AsIdOrRangeAlternatives {
  using First = AsId;
  using Second = AsRange;
  static constexpr uint8_t kFirstIdentifier = Asn1Integer::kIdentifier;
  static constexpr uint8_t kSecondIdentifier = Asn1Sequence::kIdentifier;
  static constexpr const char* kFirstName = "id";
  static constexpr const char* kSecondName = "range";
};
using AsIdOrRange = TwoAlternativeChoice<AsIdOrRangeAlternatives>;

// asIdsOrRanges SEQUENCE OF ASIdOrRange
class AsIdsOrRanges : public ListOf<AsIdOrRange> {};

// ASIdentifierChoice ::= CHOICE {
//   inherit       NULL,  -- the issuer's resources
//   asIdsOrRanges SEQUENCE OF ASIdOrRange }
class AsIdentifierChoice : public Asn1Choice {
 public:
  AsIdentifierChoice();
  Asn1Null inherit;
  AsIdsOrRanges asIdsOrRanges;
};

template <>
struct ComponentTable<AsIdentifierChoice> {
  static constexpr auto kRows =
      std::make_tuple(Row<&AsIdentifierChoice::inherit>{"inherit"},
                      Row<&AsIdentifierChoice::asIdsOrRanges>{"asIdsOrRanges"});
};

// ASIdentifiers ::= SEQUENCE {
//   asnum [0] EXPLICIT ASIdentifierChoice OPTIONAL,
//   rdi   [1] EXPLICIT ASIdentifierChoice OPTIONAL }
class AsIdentifiers : public Asn1Sequence {
 public:
  AsIdentifiers();
  AsIdentifierChoice asnum;
  AsIdentifierChoice rdi;
};

template <>
struct ComponentTable<AsIdentifiers> {
  static constexpr auto kRows = std::make_tuple(
      Row<&AsIdentifiers::asnum>{"asnum", explicitTag(0), Presence::kOptional},
      Row<&AsIdentifiers::rdi>{"rdi", explicitTag(1), Presence::kOptional});
};

}  // namespace velt
