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

template <>
struct ComponentTable<GeneralSubtree> {
  static constexpr auto kRows = std::make_tuple(
      Row<&GeneralSubtree::base>{"base"},
      Row<&GeneralSubtree::minimum>{"minimum", implicitTag(0), Presence::kOptional},
      Row<&GeneralSubtree::maximum>{"maximum", implicitTag(1), Presence::kOptional});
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

template <>
struct ComponentTable<NameConstraints> {
  static constexpr auto kRows = std::make_tuple(
      Row<&NameConstraints::permittedSubtrees>{"permittedSubtrees", implicitTag(0),
                                               Presence::kOptional},
      Row<&NameConstraints::excludedSubtrees>{"excludedSubtrees", implicitTag(1),
                                              Presence::kOptional});
};

}  // namespace velt
