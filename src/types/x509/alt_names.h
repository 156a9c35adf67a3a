// GeneralNames, the value of the subject and issuer alternative name
// extensions and a component of several others (authority key identifier,
// distribution points).
#pragma once

#include "types/x509/extension_support.h"
#include "types/x509/general_name.h"

namespace velt {

// GeneralNames ::= SEQUENCE SIZE (1..MAX) OF GeneralName
// SubjectAltName ::= GeneralNames
// IssuerAltName ::= GeneralNames
class GeneralNames : public NonEmptyListOf<GeneralName> {};

}  // namespace velt
