// The extended key usage extension.
#pragma once

#include "primitives/asn1_object_id.h"
#include "types/x509/extension_support.h"

namespace velt {

// ExtKeyUsageSyntax ::= SEQUENCE SIZE (1..MAX) OF KeyPurposeId
// KeyPurposeId ::= OBJECT IDENTIFIER
class ExtKeyUsageSyntax : public NonEmptyListOf<Asn1ObjectId> {};

}  // namespace velt
