// The value types of the X.400 extension attributes, as the value factory of
// extension_attributes.h creates them: the teletex variants of the built-in
// attributes (types 4 to 6), the postal and physical-delivery attributes
// (types 8 to 21), the extended network address (type 22) and the terminal
// type (type 23). Types 1, 2, 3 and 7 are plain strings.
#pragma once

#include <tuple>

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "primitives/asn1_string.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_sequence.h"
#include "types/x400/or_address.h"

namespace velt {

// ---------------------------------------------------------------------------
// Teletex variants (types 4, 5, 6)

//   TeletexPersonalName ::= SET {
//     surname               [0] IMPLICIT TeletexString,
//     given-name            [1] IMPLICIT TeletexString OPTIONAL,
//     initials              [2] IMPLICIT TeletexString OPTIONAL,
//     generation-qualifier  [3] IMPLICIT TeletexString OPTIONAL }
class TeletexPersonalName : public Asn1Set {
 public:
  TeletexPersonalName();
  Asn1TeletexString& surname() { return surname_; }
  Asn1TeletexString& givenName() { return givenName_; }
  Asn1TeletexString& initials() { return initials_; }
  Asn1TeletexString& generationQualifier() { return generationQualifier_; }

 private:
  template <typename>
  friend struct ComponentTable;
  Asn1TeletexString surname_;
  Asn1TeletexString givenName_;
  Asn1TeletexString initials_;
  Asn1TeletexString generationQualifier_;
};

template <>
struct ComponentTable<TeletexPersonalName> {
  static constexpr auto kRows = std::make_tuple(
      Row<&TeletexPersonalName::surname_>{"surname", implicitTag(0)},
      Row<&TeletexPersonalName::givenName_>{"given_name", implicitTag(1), Presence::kOptional},
      Row<&TeletexPersonalName::initials_>{"initials", implicitTag(2), Presence::kOptional},
      Row<&TeletexPersonalName::generationQualifier_>{"generation_qualifier", implicitTag(3),
                                                      Presence::kOptional});
};

//   TeletexOrganizationalUnitNames ::= SEQUENCE OF TeletexOrganizationalUnitName
//   TeletexOrganizationalUnitName ::= TeletexString
class TeletexOrganizationalUnitNames : public ListOf<Asn1TeletexString> {};

//   TeletexDomainDefinedAttribute ::= SEQUENCE {
//     type   TeletexString,
//     value  TeletexString }
class TeletexDomainDefinedAttribute : public Asn1Sequence {
 public:
  TeletexDomainDefinedAttribute();
  Asn1TeletexString& type() { return type_; }
  Asn1TeletexString& value() { return value_; }

 private:
  template <typename>
  friend struct ComponentTable;
  Asn1TeletexString type_;
  Asn1TeletexString value_;
};

template <>
struct ComponentTable<TeletexDomainDefinedAttribute> {
  static constexpr auto kRows =
      std::make_tuple(Row<&TeletexDomainDefinedAttribute::type_>{"type"},
                      Row<&TeletexDomainDefinedAttribute::value_>{"value"});
};

//   TeletexDomainDefinedAttributes ::= SEQUENCE OF TeletexDomainDefinedAttribute
class TeletexDomainDefinedAttributes : public ListOf<TeletexDomainDefinedAttribute> {};

// ---------------------------------------------------------------------------
// Postal and physical-delivery attributes (types 8 to 21)

//   PhysicalDeliveryCountryName ::= CHOICE {
//     x121-dcc-code         NumericString,
//     iso-3166-alpha2-code  PrintableString }
// The first alternative is named "x121dcc_code", unlike CountryName's.
class PhysicalDeliveryCountryName : public Asn1Choice {
 public:
  PhysicalDeliveryCountryName();
  Asn1NumericString& x121DccCode() { return x121DccCode_; }
  Asn1PrintableString& iso3166Alpha2Code() { return iso3166Alpha2Code_; }

 private:
  template <typename>
  friend struct ComponentTable;
  Asn1NumericString x121DccCode_;
  Asn1PrintableString iso3166Alpha2Code_;
};

template <>
struct ComponentTable<PhysicalDeliveryCountryName> {
  static constexpr auto kRows = std::make_tuple(
      Row<&PhysicalDeliveryCountryName::x121DccCode_>{"x121dcc_code"},
      Row<&PhysicalDeliveryCountryName::iso3166Alpha2Code_>{"iso_3166_alpha2_code"});
};

//   PostalCode ::= CHOICE {
//     numeric-code    NumericString,
//     printable-code  PrintableString }
class PostalCode : public Asn1Choice {
 public:
  PostalCode();
  Asn1NumericString& numericCode() { return numericCode_; }
  Asn1PrintableString& printableCode() { return printableCode_; }

 private:
  template <typename>
  friend struct ComponentTable;
  Asn1NumericString numericCode_;
  Asn1PrintableString printableCode_;
};

template <>
struct ComponentTable<PostalCode> {
  static constexpr auto kRows = std::make_tuple(Row<&PostalCode::numericCode_>{"numeric_code"},
                                                Row<&PostalCode::printableCode_>{"printable_code"});
};

//   PDSParameter ::= SET {
//     printable-string  PrintableString OPTIONAL,
//     teletex-string    TeletexString OPTIONAL }
// Read and written in this order, which is the DER order of the SET.
class PdsParameter : public Asn1Set {
 public:
  PdsParameter();
  Asn1PrintableString& printableString() { return printableString_; }
  Asn1TeletexString& teletexString() { return teletexString_; }

 private:
  template <typename>
  friend struct ComponentTable;
  Asn1PrintableString printableString_;
  Asn1TeletexString teletexString_;
};

template <>
struct ComponentTable<PdsParameter> {
  static constexpr auto kRows =
      std::make_tuple(Row<&PdsParameter::printableString_>{"printable_string", Presence::kOptional},
                      Row<&PdsParameter::teletexString_>{"teletex_string", Presence::kOptional});
};

//   UnformattedPostalAddress ::= SET {
//     printable-address  SEQUENCE OF PrintableString OPTIONAL,
//     teletex-string     TeletexString OPTIONAL }
class UnformattedPostalAddress : public Asn1Set {
 public:
  UnformattedPostalAddress();
  OrganizationalUnitNames& printableAddress() { return printableAddress_; }
  Asn1TeletexString& teletexString() { return teletexString_; }

 private:
  template <typename>
  friend struct ComponentTable;
  OrganizationalUnitNames printableAddress_;
  Asn1TeletexString teletexString_;
};

template <>
struct ComponentTable<UnformattedPostalAddress> {
  static constexpr auto kRows = std::make_tuple(
      Row<&UnformattedPostalAddress::printableAddress_>{"printable_address", Presence::kOptional},
      Row<&UnformattedPostalAddress::teletexString_>{"teletex_string", Presence::kOptional});
};

// ---------------------------------------------------------------------------
// Network attributes (types 22, 23)

//   e163-4-address SEQUENCE {
//     number       [0] IMPLICIT NumericString,
//     sub-address  [1] IMPLICIT NumericString OPTIONAL }
class E1634Address : public Asn1Sequence {
 public:
  E1634Address();
  Asn1NumericString& number() { return number_; }
  Asn1NumericString& subAddress() { return subAddress_; }

 private:
  template <typename>
  friend struct ComponentTable;
  Asn1NumericString number_;
  Asn1NumericString subAddress_;
};

template <>
struct ComponentTable<E1634Address> {
  static constexpr auto kRows = std::make_tuple(
      Row<&E1634Address::number_>{"number", implicitTag(0)},
      Row<&E1634Address::subAddress_>{"sub_address", implicitTag(1), Presence::kOptional});
};

//   nAddresses [3] EXPLICIT SET OF OCTET STRING
class NetworkAddresses : public ListOf<Asn1OctetString, Asn1SetOf> {};

//   PresentationAddress ::= SEQUENCE {
//     pSelector   [0] EXPLICIT OCTET STRING OPTIONAL,
//     sSelector   [1] EXPLICIT OCTET STRING OPTIONAL,
//     tSelector   [2] EXPLICIT OCTET STRING OPTIONAL,
//     nAddresses  [3] EXPLICIT SET SIZE (1..MAX) OF OCTET STRING }
// The size bound of nAddresses is not enforced.
class PresentationAddress : public Asn1Sequence {
 public:
  PresentationAddress();
  Asn1OctetString& pSelector() { return pSelector_; }
  Asn1OctetString& sSelector() { return sSelector_; }
  Asn1OctetString& tSelector() { return tSelector_; }
  NetworkAddresses& nAddresses() { return nAddresses_; }

 private:
  template <typename>
  friend struct ComponentTable;
  Asn1OctetString pSelector_;
  Asn1OctetString sSelector_;
  Asn1OctetString tSelector_;
  NetworkAddresses nAddresses_;
};

template <>
struct ComponentTable<PresentationAddress> {
  static constexpr auto kRows = std::make_tuple(
      Row<&PresentationAddress::pSelector_>{"pSelector", explicitTag(0), Presence::kOptional},
      Row<&PresentationAddress::sSelector_>{"sSelector", explicitTag(1), Presence::kOptional},
      Row<&PresentationAddress::tSelector_>{"tSelector", explicitTag(2), Presence::kOptional},
      Row<&PresentationAddress::nAddresses_>{"nAddresses", explicitTag(3)});
};

//   ExtendedNetworkAddress ::= CHOICE {
//     e163-4-address  SEQUENCE { ... },
//     psap-address    [0] IMPLICIT PresentationAddress }
class ExtendedNetworkAddress : public Asn1Choice {
 public:
  ExtendedNetworkAddress();
  E1634Address& e1634Address() { return e1634Address_; }
  PresentationAddress& psapAddress() { return psapAddress_; }

 private:
  template <typename>
  friend struct ComponentTable;
  E1634Address e1634Address_;
  PresentationAddress psapAddress_;
};

template <>
struct ComponentTable<ExtendedNetworkAddress> {
  static constexpr auto kRows =
      std::make_tuple(Row<&ExtendedNetworkAddress::e1634Address_>{"e163_4_address"},
                      Row<&ExtendedNetworkAddress::psapAddress_>{"psap_address", implicitTag(0)});
};

// Name of a terminal type value ("TerminalTypeTelex" for 3 ...
// "TerminalTypeVideotex" for 8); nullptr for every other value.
const char* terminalTypeName(int32_t value);

//   TerminalType ::= INTEGER { telex (3), teletex (4), g3-facsimile (5),
//     g4-facsimile (6), ia5-terminal (7), videotex (8) }
class TerminalType : public Asn1NamedInteger {
 public:
  TerminalType() : Asn1NamedInteger(terminalTypeName) {}
};

// The value types by extension attribute type, types 1 to 23 in order:
// what the value factory makes and what the in-place walk reads.
using ExtensionAttributeValueTypes = std::tuple<
    Asn1PrintableString,             // 1 common-name
    Asn1TeletexString,               // 2 teletex-common-name
    Asn1TeletexString,               // 3 teletex-organization-name
    TeletexPersonalName,             // 4 teletex-personal-name
    TeletexOrganizationalUnitNames,  // 5 teletex-organizational-unit-names
    TeletexDomainDefinedAttributes,  // 6 teletex-domain-defined-attributes
    Asn1PrintableString,             // 7 pds-name
    PhysicalDeliveryCountryName,     // 8 physical-delivery-country-name
    PostalCode,                      // 9 postal-code
    PdsParameter,                    // 10 physical-delivery-office-name
    PdsParameter,                    // 11 physical-delivery-office-number
    PdsParameter,                    // 12 extension-OR-address-components
    PdsParameter,                    // 13 physical-delivery-personal-name
    PdsParameter,                    // 14 physical-delivery-organization-name
    PdsParameter,                    // 15 extension-physical-delivery-address-components
    UnformattedPostalAddress,        // 16 unformatted-postal-address
    PdsParameter,                    // 17 street-address
    PdsParameter,                    // 18 post-office-box-address
    PdsParameter,                    // 19 poste-restante-address
    PdsParameter,                    // 20 unique-postal-name
    PdsParameter,                    // 21 local-postal-attributes
    ExtendedNetworkAddress,          // 22 extended-network-address
    TerminalType>;                   // 23 terminal-type

}  // namespace velt
