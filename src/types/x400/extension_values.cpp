/*
 * Constructors here only register their object through declareTable, leaving names, tags and
 * optionality to the header's ComponentTable rows, while terminalTypeName supplies the
 * integer-to-name lookup that TerminalType hands to its base.
 */
#include "types/x400/extension_values.h"

namespace velt {

TeletexPersonalName::TeletexPersonalName() { declareTable(*this); }

TeletexDomainDefinedAttribute::TeletexDomainDefinedAttribute() { declareTable(*this); }

PhysicalDeliveryCountryName::PhysicalDeliveryCountryName() { declareTable(*this); }

PostalCode::PostalCode() { declareTable(*this); }

PdsParameter::PdsParameter() { declareTable(*this); }

UnformattedPostalAddress::UnformattedPostalAddress() { declareTable(*this); }

namespace {

constexpr int32_t kFirstTerminalType = 3;  // telex

// Entry v - 3 names the value v.
const char* const kTerminalTypeNames[] = {
    "TerminalTypeTelex",        "TerminalTypeTeletex",      "TerminalTypeG3_facsimile",
    "TerminalTypeG4_facsimile", "TerminalTypeIa5_terminal", "TerminalTypeVideotex",
};
// Taken from the table itself, so a name appended for 9 widens the accepted range without another
// edit.
constexpr int32_t kTerminalTypeCount =
    static_cast<int32_t>(sizeof(kTerminalTypeNames) / sizeof(kTerminalTypeNames[0]));

}  // namespace

const char* terminalTypeName(int32_t value) {
  // Both bounds must hold before the subtraction: 2 would index entry -1, and 9 would index entry
  // 6, one past the end.
  if (value < kFirstTerminalType || value >= kFirstTerminalType + kTerminalTypeCount)
    return nullptr;
  return kTerminalTypeNames[value - kFirstTerminalType];
}

E1634Address::E1634Address() { declareTable(*this); }

PresentationAddress::PresentationAddress() { declareTable(*this); }

ExtendedNetworkAddress::ExtendedNetworkAddress() { declareTable(*this); }

}  // namespace velt
