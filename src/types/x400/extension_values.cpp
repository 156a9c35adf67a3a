#include "types/x400/extension_values.h"

namespace velt {

// TeletexPersonalName ::= SET {
//   surname [0] ..., given-name [1] ... OPTIONAL,
//   initials [2] ... OPTIONAL, generation-qualifier [3] ... OPTIONAL }
// all four IMPLICIT TeletexString
TeletexPersonalName::TeletexPersonalName() {
  addComponents({&surname_, &givenName_, &initials_, &generationQualifier_});
  addNames({"w_surname", "w_given_name", "w_initials", "w_generation_qualifier"});
  setOptionalRange(list_, 1, 4, false);
  setContextTagRange(list_, 0, 4, 0, false);
}

// TeletexDomainDefinedAttribute ::= SEQUENCE { type TeletexString,
//                                              value TeletexString }
TeletexDomainDefinedAttribute::TeletexDomainDefinedAttribute() {
  addComponents({&type_, &value_});
  addNames({"w_type", "w_value"});
}

// PhysicalDeliveryCountryName ::= CHOICE {
//   x121-dcc-code NumericString, iso-3166-alpha2-code PrintableString }
PhysicalDeliveryCountryName::PhysicalDeliveryCountryName() {
  addAlternatives({&x121DccCode_, &iso3166Alpha2Code_},
                  {"w_x121dcc_code", "w_iso_3166_alpha2_code"});
}

// PostalCode ::= CHOICE {
//   numeric-code NumericString, printable-code PrintableString }
PostalCode::PostalCode() {
  addAlternatives({&numericCode_, &printableCode_}, {"w_numeric_code", "w_printable_code"});
}

// PDSParameter ::= SET {
//   printable-string PrintableString OPTIONAL,
//   teletex-string TeletexString OPTIONAL }
PdsParameter::PdsParameter() {
  addComponents({&printableString_, &teletexString_});
  addNames({"w_printable_string", "w_teletex_string"});
  setOptionalRange(list_, 0, 2, false);
}

// UnformattedPostalAddress ::= SET {
//   printable-address SEQUENCE OF PrintableString OPTIONAL,
//   teletex-string TeletexString OPTIONAL }
UnformattedPostalAddress::UnformattedPostalAddress() {
  addComponents({&printableAddress_, &teletexString_});
  addNames({"w_printable_address", "w_teletex_string"});
  setOptionalRange(list_, 0, 2, false);
}

namespace {

constexpr int32_t kFirstTerminalType = 3;  // telex

// Entry v - 3 names the value v.
const char* const kTerminalTypeNames[] = {
    "TerminalTypeTelex",        "TerminalTypeTeletex",      "TerminalTypeG3_facsimile",
    "TerminalTypeG4_facsimile", "TerminalTypeIa5_terminal", "TerminalTypeVideotex",
};
constexpr int32_t kTerminalTypeCount =
    static_cast<int32_t>(sizeof(kTerminalTypeNames) / sizeof(kTerminalTypeNames[0]));

}  // namespace

const char* terminalTypeName(int32_t value) {
  if (value < kFirstTerminalType || value >= kFirstTerminalType + kTerminalTypeCount)
    return nullptr;
  return kTerminalTypeNames[value - kFirstTerminalType];
}

// e163-4-address SEQUENCE {
//   number [0] IMPLICIT NumericString,
//   sub-address [1] IMPLICIT NumericString OPTIONAL }
E1634Address::E1634Address() {
  addComponents({&number_, &subAddress_});
  addNames({"w_number", "w_sub_address"});
  subAddress_.setOptional(false);
  setContextTagRange(list_, 0, 2, 0, false);
}

// PresentationAddress ::= SEQUENCE {
//   pSelector [0] EXPLICIT OCTET STRING OPTIONAL,
//   sSelector [1] EXPLICIT OCTET STRING OPTIONAL,
//   tSelector [2] EXPLICIT OCTET STRING OPTIONAL,
//   nAddresses [3] EXPLICIT SET OF OCTET STRING }
PresentationAddress::PresentationAddress() {
  addComponents({&pSelector_, &sSelector_, &tSelector_, &nAddresses_});
  addNames({"w_pSelector", "w_sSelector", "w_tSelector", "w_nAddresses"});
  setOptionalRange(list_, 0, 3, false);
  setContextTagRange(list_, 0, 4, 0, true);
}

// ExtendedNetworkAddress ::= CHOICE {
//   e163-4-address SEQUENCE { ... },
//   psap-address [0] IMPLICIT PresentationAddress }
ExtendedNetworkAddress::ExtendedNetworkAddress() {
  psapAddress_.setContextTag(0, false);
  addAlternatives({&e1634Address_, &psapAddress_}, {"w_e163_4_address", "w_psap_address"});
}

}  // namespace velt
