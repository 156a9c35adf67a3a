#include "types/x400/or_address.h"

namespace velt {

// CountryName ::= CHOICE { x121-dcc-code NumericString,
//                          iso-3166-alpha2-code PrintableString }
CountryName::CountryName() {
  declareAlternatives(
      {{&x121DccCode_, "x121_dcc_code"}, {&iso3166Alpha2Code_, "iso_3166_alpha2_code"}});
}

// AdministrationDomainName ::= CHOICE { numeric NumericString,
//                                       printable PrintableString }
AdministrationDomainName::AdministrationDomainName() {
  declareAlternatives({{&numeric_, "numeric"}, {&printable_, "printable"}});
}

// PersonalName ::= SET {
//   surname [0] ..., given-name [1] ... OPTIONAL,
//   initials [2] ... OPTIONAL, generation-qualifier [3] ... OPTIONAL }
// all four IMPLICIT PrintableString
PersonalName::PersonalName() {
  declareComponents(
      {{&surname_, "surname", implicitTag(0)},
       {&givenName_, "given_name", implicitTag(1), Presence::kOptional},
       {&initials_, "initials", implicitTag(2), Presence::kOptional},
       {&generationQualifier_, "generation_qualifier", implicitTag(3), Presence::kOptional}});
}

// BuiltInDomainDefinedAttribute ::= SEQUENCE { type PrintableString,
//                                              value PrintableString }
BuiltInDomainDefinedAttribute::BuiltInDomainDefinedAttribute() {
  declareComponents({{&type_, "type"}, {&value_, "value"}});
}

// BuiltInStandardAttributes ::= SEQUENCE {
//   country-name CountryName OPTIONAL,
//   administration-domain-name AdministrationDomainName OPTIONAL,
//   network-address [0] ... , terminal-identifier [1] ...,
//   private-domain-name [2] ..., organization-name [3] ...,
//   numeric-user-identifier [4] ..., personal-name [5] ...,
//   organizational-unit-names [6] ... }   -- all OPTIONAL
// The two CHOICEs at the front have no tag of their own (no APPLICATION
// class here). [2] on the private domain name wraps the chosen string: a
// CHOICE has no tag to replace.
BuiltInStandardAttributes::BuiltInStandardAttributes() {
  declareComponents(
      {{&countryName_, "country_name", Presence::kOptional},
       {&administrationDomainName_, "administration_domain_name", Presence::kOptional},
       {&networkAddress_, "network_address", implicitTag(0), Presence::kOptional},
       {&terminalIdentifier_, "terminal_identifier", implicitTag(1), Presence::kOptional},
       {&privateDomainName_, "private_domain_name", implicitTag(2), Presence::kOptional},
       {&organizationName_, "organization_name", implicitTag(3), Presence::kOptional},
       {&numericUserIdentifier_, "numeric_user_identifier", implicitTag(4), Presence::kOptional},
       {&personalName_, "personal_name", implicitTag(5), Presence::kOptional},
       {&organizationalUnitNames_, "organizational_unit_names", implicitTag(6),
        Presence::kOptional}});
}

// ORAddress ::= SEQUENCE {
//   built-in-standard-attributes BuiltInStandardAttributes,
//   built-in-domain-defined-attributes BuiltInDomainDefinedAttributes OPTIONAL,
//   extension-attributes ExtensionAttributes OPTIONAL }
ORAddress::ORAddress() {
  declareComponents({{&builtInStandardAttributes_, "built_in_standard_attributes"},
                     {&builtInDomainDefinedAttributes_, "built_in_domain_defined_attributes",
                      Presence::kOptional},
                     {&extensionAttributes_, "extension_attributes", Presence::kOptional}});
}

}  // namespace velt
