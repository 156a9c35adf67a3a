/*
 * Each constructor body runs after its members are built and passes the whole object to
 * declareTable, which works from the header's component rows.
 */
#include "types/x400/or_address.h"

namespace velt {

CountryName::CountryName() { declareTable(*this); }

AdministrationDomainName::AdministrationDomainName() { declareTable(*this); }

PersonalName::PersonalName() { declareTable(*this); }

BuiltInDomainDefinedAttribute::BuiltInDomainDefinedAttribute() { declareTable(*this); }

BuiltInStandardAttributes::BuiltInStandardAttributes() { declareTable(*this); }

ORAddress::ORAddress() { declareTable(*this); }

}  // namespace velt
