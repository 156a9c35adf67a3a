// The name constraints extension.
#pragma once

#include "runtime/asn1_sequence.h"
#include "types/x509/extension_support.h"
#include "types/x509/general_name.h"

namespace velt {

// BaseDistance ::= INTEGER (0..MAX)
using BaseDistance = NonNegativeInteger;

// GeneralSubtree ::= SEQUENCE {
//   base    GeneralName,
//   minimum [0] BaseDistance DEFAULT 0,
//   maximum [1] BaseDistance OPTIONAL }
// (implicit tags)
class GeneralSubtree : public Asn1Sequence {
 public:
  GeneralSubtree();
  GeneralName base;
  BaseDistance minimum;
  BaseDistance maximum;
};

// GeneralSubtrees ::= SEQUENCE SIZE (1..MAX) OF GeneralSubtree
class GeneralSubtrees : public NonEmptyListOf<GeneralSubtree> {};

// NameConstraints ::= SEQUENCE {
//   permittedSubtrees [0] GeneralSubtrees OPTIONAL,
//   excludedSubtrees  [1] GeneralSubtrees OPTIONAL }
// (implicit tags)
class NameConstraints : public Asn1Sequence {
 public:
  NameConstraints();
  GeneralSubtrees permittedSubtrees;
  GeneralSubtrees excludedSubtrees;
};

}  // namespace velt
