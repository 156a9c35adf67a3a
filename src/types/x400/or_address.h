// The X.400 originator/recipient address and its built-in parts: the
// standard attributes, the personal name, the organizational units and the
// domain-defined attributes. The extension attributes live in
// extension_attributes.h, their values in the files it includes.
//
// One deliberate difference from the X.411 module: the runtime has no
// APPLICATION-class tags, so CountryName and AdministrationDomainName stand
// as the bare chosen string, without [APPLICATION 1] / [APPLICATION 2].
#pragma once

#include "primitives/asn1_string.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_sequence.h"
#include "types/x400/extension_attributes.h"

namespace velt {

//   CountryName ::= CHOICE {
//     x121-dcc-code         NumericString,
//     iso-3166-alpha2-code  PrintableString }
class CountryName : public Asn1Choice {
 public:
  CountryName();
  Asn1NumericString& x121DccCode() { return x121DccCode_; }
  Asn1PrintableString& iso3166Alpha2Code() { return iso3166Alpha2Code_; }

 private:
  template <typename>
  friend struct ComponentTable;
  Asn1NumericString x121DccCode_;
  Asn1PrintableString iso3166Alpha2Code_;
};

template <>
struct ComponentTable<CountryName> {
  static constexpr auto kRows =
      std::make_tuple(Row<&CountryName::x121DccCode_>{"x121_dcc_code"},
                      Row<&CountryName::iso3166Alpha2Code_>{"iso_3166_alpha2_code"});
};

//   AdministrationDomainName ::= CHOICE {
//     numeric    NumericString,
//     printable  PrintableString }
// Used for both the administration and the private domain name.
class AdministrationDomainName : public Asn1Choice {
 public:
  AdministrationDomainName();
  Asn1NumericString& numeric() { return numeric_; }
  Asn1PrintableString& printable() { return printable_; }

 private:
  template <typename>
  friend struct ComponentTable;
  Asn1NumericString numeric_;
  Asn1PrintableString printable_;
};

template <>
struct ComponentTable<AdministrationDomainName> {
  static constexpr auto kRows =
      std::make_tuple(Row<&AdministrationDomainName::numeric_>{"numeric"},
                      Row<&AdministrationDomainName::printable_>{"printable"});
};

//   PersonalName ::= SET {
//     surname               [0] IMPLICIT PrintableString,
//     given-name            [1] IMPLICIT PrintableString OPTIONAL,
//     initials              [2] IMPLICIT PrintableString OPTIONAL,
//     generation-qualifier  [3] IMPLICIT PrintableString OPTIONAL }
class PersonalName : public Asn1Set {
 public:
  PersonalName();
  Asn1PrintableString& surname() { return surname_; }
  Asn1PrintableString& givenName() { return givenName_; }
  Asn1PrintableString& initials() { return initials_; }
  Asn1PrintableString& generationQualifier() { return generationQualifier_; }

 private:
  template <typename>
  friend struct ComponentTable;
  Asn1PrintableString surname_;
  Asn1PrintableString givenName_;
  Asn1PrintableString initials_;
  Asn1PrintableString generationQualifier_;
};

template <>
struct ComponentTable<PersonalName> {
  static constexpr auto kRows = std::make_tuple(
      Row<&PersonalName::surname_>{"surname", implicitTag(0)},
      Row<&PersonalName::givenName_>{"given_name", implicitTag(1), Presence::kOptional},
      Row<&PersonalName::initials_>{"initials", implicitTag(2), Presence::kOptional},
      Row<&PersonalName::generationQualifier_>{"generation_qualifier", implicitTag(3),
                                               Presence::kOptional});
};

//   OrganizationalUnitNames ::= SEQUENCE OF OrganizationalUnitName
//   OrganizationalUnitName ::= PrintableString
// Also the list class of UnformattedPostalAddress's printable-address.
class OrganizationalUnitNames : public ListOf<Asn1PrintableString> {};

//   BuiltInDomainDefinedAttribute ::= SEQUENCE {
//     type   PrintableString,
//     value  PrintableString }
class BuiltInDomainDefinedAttribute : public Asn1Sequence {
 public:
  BuiltInDomainDefinedAttribute();
  Asn1PrintableString& type() { return type_; }
  Asn1PrintableString& value() { return value_; }

 private:
  template <typename>
  friend struct ComponentTable;
  Asn1PrintableString type_;
  Asn1PrintableString value_;
};

template <>
struct ComponentTable<BuiltInDomainDefinedAttribute> {
  static constexpr auto kRows =
      std::make_tuple(Row<&BuiltInDomainDefinedAttribute::type_>{"type"},
                      Row<&BuiltInDomainDefinedAttribute::value_>{"value"});
};

//   BuiltInDomainDefinedAttributes ::= SEQUENCE OF BuiltInDomainDefinedAttribute
class BuiltInDomainDefinedAttributes : public ListOf<BuiltInDomainDefinedAttribute> {};

//   BuiltInStandardAttributes ::= SEQUENCE {
//     country-name                CountryName OPTIONAL,
//     administration-domain-name  AdministrationDomainName OPTIONAL,
//     network-address         [0] IMPLICIT NumericString OPTIONAL,
//     terminal-identifier     [1] IMPLICIT PrintableString OPTIONAL,
//     private-domain-name     [2] PrivateDomainName OPTIONAL,
//     organization-name       [3] IMPLICIT PrintableString OPTIONAL,
//     numeric-user-identifier [4] IMPLICIT NumericString OPTIONAL,
//     personal-name           [5] IMPLICIT PersonalName OPTIONAL,
//     organizational-unit-names [6] IMPLICIT OrganizationalUnitNames OPTIONAL }
// country-name and administration-domain-name carry no APPLICATION tag here.
// [2] on the private domain name wraps the chosen string: a CHOICE has no
// tag to replace.
class BuiltInStandardAttributes : public Asn1Sequence {
 public:
  BuiltInStandardAttributes();
  CountryName& countryName() { return countryName_; }
  AdministrationDomainName& administrationDomainName() { return administrationDomainName_; }
  Asn1NumericString& networkAddress() { return networkAddress_; }
  Asn1PrintableString& terminalIdentifier() { return terminalIdentifier_; }
  AdministrationDomainName& privateDomainName() { return privateDomainName_; }
  Asn1PrintableString& organizationName() { return organizationName_; }
  Asn1NumericString& numericUserIdentifier() { return numericUserIdentifier_; }
  PersonalName& personalName() { return personalName_; }
  OrganizationalUnitNames& organizationalUnitNames() { return organizationalUnitNames_; }

 private:
  template <typename>
  friend struct ComponentTable;
  CountryName countryName_;
  AdministrationDomainName administrationDomainName_;
  Asn1NumericString networkAddress_;
  Asn1PrintableString terminalIdentifier_;
  AdministrationDomainName privateDomainName_;
  Asn1PrintableString organizationName_;
  Asn1NumericString numericUserIdentifier_;
  PersonalName personalName_;
  OrganizationalUnitNames organizationalUnitNames_;
};

template <>
struct ComponentTable<BuiltInStandardAttributes> {
  static constexpr auto kRows = std::make_tuple(
      Row<&BuiltInStandardAttributes::countryName_>{"country_name", Presence::kOptional},
      Row<&BuiltInStandardAttributes::administrationDomainName_>{"administration_domain_name",
                                                                 Presence::kOptional},
      Row<&BuiltInStandardAttributes::networkAddress_>{"network_address", implicitTag(0),
                                                       Presence::kOptional},
      Row<&BuiltInStandardAttributes::terminalIdentifier_>{"terminal_identifier", implicitTag(1),
                                                           Presence::kOptional},
      Row<&BuiltInStandardAttributes::privateDomainName_>{"private_domain_name", implicitTag(2),
                                                          Presence::kOptional},
      Row<&BuiltInStandardAttributes::organizationName_>{"organization_name", implicitTag(3),
                                                         Presence::kOptional},
      Row<&BuiltInStandardAttributes::numericUserIdentifier_>{"numeric_user_identifier",
                                                              implicitTag(4), Presence::kOptional},
      Row<&BuiltInStandardAttributes::personalName_>{"personal_name", implicitTag(5),
                                                     Presence::kOptional},
      Row<&BuiltInStandardAttributes::organizationalUnitNames_>{
          "organizational_unit_names", implicitTag(6), Presence::kOptional});
};

//   ORAddress ::= SEQUENCE {
//     built-in-standard-attributes        BuiltInStandardAttributes,
//     built-in-domain-defined-attributes  BuiltInDomainDefinedAttributes OPTIONAL,
//     extension-attributes                ExtensionAttributes OPTIONAL }
class ORAddress : public Asn1Sequence {
 public:
  ORAddress();
  BuiltInStandardAttributes& builtInStandardAttributes() { return builtInStandardAttributes_; }
  BuiltInDomainDefinedAttributes& builtInDomainDefinedAttributes() {
    return builtInDomainDefinedAttributes_;
  }
  ExtensionAttributes& extensionAttributes() { return extensionAttributes_; }

 private:
  template <typename>
  friend struct ComponentTable;
  BuiltInStandardAttributes builtInStandardAttributes_;
  BuiltInDomainDefinedAttributes builtInDomainDefinedAttributes_;
  ExtensionAttributes extensionAttributes_;
};

template <>
struct ComponentTable<ORAddress> {
  static constexpr auto kRows = std::make_tuple(
      Row<&ORAddress::builtInStandardAttributes_>{"built_in_standard_attributes"},
      Row<&ORAddress::builtInDomainDefinedAttributes_>{"built_in_domain_defined_attributes",
                                                       Presence::kOptional},
      Row<&ORAddress::extensionAttributes_>{"extension_attributes", Presence::kOptional});
};

}  // namespace velt
