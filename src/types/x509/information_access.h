// The authority and subject information access extensions.
#pragma once

#include "primitives/asn1_object_id.h"
#include "runtime/asn1_sequence.h"
#include "types/x509/extension_support.h"
#include "types/x509/general_name.h"

namespace velt {

// AccessDescription ::= SEQUENCE {
//   accessMethod   OBJECT IDENTIFIER,
//   accessLocation GeneralName }
class AccessDescription : public Asn1Sequence {
 public:
  AccessDescription();
  Asn1ObjectId accessMethod;
  GeneralName accessLocation;
};

template <>
struct ComponentTable<AccessDescription> {
  static constexpr auto kRows =
      std::make_tuple(Row<&AccessDescription::accessMethod>{"accessMethod"},
                      Row<&AccessDescription::accessLocation>{"accessLocation"});
};

// AuthorityInfoAccessSyntax ::= SEQUENCE SIZE (1..MAX) OF AccessDescription
// SubjectInfoAccessSyntax ::= SEQUENCE SIZE (1..MAX) OF AccessDescription
class InfoAccessSyntax : public NonEmptyListOf<AccessDescription> {};

}  // namespace velt
