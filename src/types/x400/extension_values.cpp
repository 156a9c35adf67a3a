#include "types/x400/extension_values.h"

namespace velt {

// TeletexPersonalName ::= SET {
//   surname [0] ..., given-name [1] ... OPTIONAL,
//   initials [2] ... OPTIONAL, generation-qualifier [3] ... OPTIONAL }
// all four IMPLICIT TeletexString
TeletexPersonalName::TeletexPersonalName() {
  declareComponents(
      {{&surname_, "surname", implicitTag(0)},
       {&givenName_, "given_name", implicitTag(1), Presence::kOptional},
       {&initials_, "initials", implicitTag(2), Presence::kOptional},
       {&generationQualifier_, "generation_qualifier", implicitTag(3), Presence::kOptional}});
}

// TeletexDomainDefinedAttribute ::= SEQUENCE { type TeletexString,
//                                              value TeletexString }
TeletexDomainDefinedAttribute::TeletexDomainDefinedAttribute() {
  declareComponents({{&type_, "type"}, {&value_, "value"}});
}

// PhysicalDeliveryCountryName ::= CHOICE {
//   x121-dcc-code NumericString, iso-3166-alpha2-code PrintableString }
PhysicalDeliveryCountryName::PhysicalDeliveryCountryName() {
  declareAlternatives(
      {{&x121DccCode_, "x121dcc_code"}, {&iso3166Alpha2Code_, "iso_3166_alpha2_code"}});
}

// PostalCode ::= CHOICE {
//   numeric-code NumericString, printable-code PrintableString }
PostalCode::PostalCode() {
  declareAlternatives({{&numericCode_, "numeric_code"}, {&printableCode_, "printable_code"}});
}

// PDSParameter ::= SET {
//   printable-string PrintableString OPTIONAL,
//   teletex-string TeletexString OPTIONAL }
PdsParameter::PdsParameter() {
  declareComponents({{&printableString_, "printable_string", Presence::kOptional},
                     {&teletexString_, "teletex_string", Presence::kOptional}});
}

// UnformattedPostalAddress ::= SET {
//   printable-address SEQUENCE OF PrintableString OPTIONAL,
//   teletex-string TeletexString OPTIONAL }
UnformattedPostalAddress::UnformattedPostalAddress() {
  declareComponents({{&printableAddress_, "printable_address", Presence::kOptional},
                     {&teletexString_, "teletex_string", Presence::kOptional}});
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
  declareComponents({{&number_, "number", implicitTag(0)},
                     {&subAddress_, "sub_address", implicitTag(1), Presence::kOptional}});
}

// PresentationAddress ::= SEQUENCE {
//   pSelector [0] EXPLICIT OCTET STRING OPTIONAL,
//   sSelector [1] EXPLICIT OCTET STRING OPTIONAL,
//   tSelector [2] EXPLICIT OCTET STRING OPTIONAL,
//   nAddresses [3] EXPLICIT SET OF OCTET STRING }
PresentationAddress::PresentationAddress() {
  declareComponents({{&pSelector_, "pSelector", explicitTag(0), Presence::kOptional},
                     {&sSelector_, "sSelector", explicitTag(1), Presence::kOptional},
                     {&tSelector_, "tSelector", explicitTag(2), Presence::kOptional},
                     {&nAddresses_, "nAddresses", explicitTag(3)}});
}

// ExtendedNetworkAddress ::= CHOICE {
//   e163-4-address SEQUENCE { ... },
//   psap-address [0] IMPLICIT PresentationAddress }
ExtendedNetworkAddress::ExtendedNetworkAddress() {
  declareAlternatives(
      {{&e1634Address_, "e163_4_address"}, {&psapAddress_, "psap_address", implicitTag(0)}});
}

}  // namespace velt
