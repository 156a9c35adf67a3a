#include "types/x400/or_address.h"

namespace velt {

// CountryName ::= CHOICE { x121-dcc-code NumericString,
//                          iso-3166-alpha2-code PrintableString }
CountryName::CountryName() {
  addAlternatives({&x121DccCode_, &iso3166Alpha2Code_},
                  {"w_x121_dcc_code", "w_iso_3166_alpha2_code"});
}

// AdministrationDomainName ::= CHOICE { numeric NumericString,
//                                       printable PrintableString }
AdministrationDomainName::AdministrationDomainName() {
  addAlternatives({&numeric_, &printable_}, {"w_numeric", "w_printable"});
}

// PersonalName ::= SET {
//   surname [0] ..., given-name [1] ... OPTIONAL,
//   initials [2] ... OPTIONAL, generation-qualifier [3] ... OPTIONAL }
// all four IMPLICIT PrintableString
PersonalName::PersonalName() {
  addComponents({&surname_, &givenName_, &initials_, &generationQualifier_});
  addNames({"w_surname", "w_given_name", "w_initials", "w_generation_qualifier"});
  setOptionalRange(list_, 1, 4, false);
  setContextTagRange(list_, 0, 4, 0, false);
}

// BuiltInDomainDefinedAttribute ::= SEQUENCE { type PrintableString,
//                                              value PrintableString }
BuiltInDomainDefinedAttribute::BuiltInDomainDefinedAttribute() {
  addComponents({&type_, &value_});
  addNames({"w_type", "w_value"});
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
  addComponents({&countryName_, &administrationDomainName_, &networkAddress_,
                 &terminalIdentifier_, &privateDomainName_, &organizationName_,
                 &numericUserIdentifier_, &personalName_, &organizationalUnitNames_});
  addNames({"w_country_name", "w_administration_domain_name", "w_network_address",
            "w_terminal_identifier", "w_private_domain_name", "w_organization_name",
            "w_numeric_user_identifier", "w_personal_name", "w_organizational_unit_names"});
  setOptionalRange(list_, 0, 9, false);
  setContextTagRange(list_, 2, 9, 0, false);
}

// ORAddress ::= SEQUENCE {
//   built-in-standard-attributes BuiltInStandardAttributes,
//   built-in-domain-defined-attributes BuiltInDomainDefinedAttributes OPTIONAL,
//   extension-attributes ExtensionAttributes OPTIONAL }
ORAddress::ORAddress() {
  addComponents(
      {&builtInStandardAttributes_, &builtInDomainDefinedAttributes_, &extensionAttributes_});
  addNames({"w_built_in_standard_attributes", "w_built_in_domain_defined_attributes",
            "w_extension_attributes"});
  setOptionalRange(list_, 1, 3, false);
}

}  // namespace velt
