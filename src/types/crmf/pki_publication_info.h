// The publication control of a certificate request: whether and where the
// issued certificate is to be published.
#pragma once

#include "primitives/asn1_integer.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_sequence.h"
#include "types/x509/general_name.h"

namespace velt {

// Value names of PKIPublicationInfo.action and SinglePubInfo.pubMethod;
// nullptr for values the module does not name.
const char* publicationActionName(int32_t value);
const char* publicationMethodName(int32_t value);

// SinglePubInfo ::= SEQUENCE {
//   pubMethod INTEGER { dontCare(0), x500(1), web(2), ldap(3) },
//   pubLocation GeneralName OPTIONAL }
class SinglePubInfo : public Asn1Sequence {
 public:
  SinglePubInfo();
  Asn1NamedInteger pubMethod;
  GeneralName pubLocation;
};

template <>
struct ComponentTable<SinglePubInfo> {
  static constexpr auto kRows =
      std::make_tuple(Row<&SinglePubInfo::pubMethod>{"pubMethod"},
                      Row<&SinglePubInfo::pubLocation>{"pubLocation", Presence::kOptional});
};

// PKIPublicationInfo ::= SEQUENCE {
//   action INTEGER { dontPublish(0), pleasePublish(1) },
//   pubInfos SEQUENCE SIZE (1..MAX) OF SinglePubInfo OPTIONAL }
// The size bound is not checked.
class PKIPublicationInfo : public Asn1Sequence {
 public:
  PKIPublicationInfo();
  Asn1NamedInteger action;
  ListOf<SinglePubInfo> pubInfos;
};

template <>
struct ComponentTable<PKIPublicationInfo> {
  static constexpr auto kRows =
      std::make_tuple(Row<&PKIPublicationInfo::action>{"action"},
                      Row<&PKIPublicationInfo::pubInfos>{"pubInfos", Presence::kOptional});
};

}  // namespace velt
