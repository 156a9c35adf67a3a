// The OCSP no-check extension (RFC 6960, section 4.2.2.2.1): an OCSP
// responder's certificate that its clients need not check for revocation.
#pragma once

#include "primitives/asn1_scalar.h"

namespace velt {

// id-pkix-ocsp-nocheck's value: ext-ocsp-nocheck EXTENSION ::= { SYNTAX NULL ... }
using OcspNoCheck = Asn1Null;

}  // namespace velt
