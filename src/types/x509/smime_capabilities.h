// The S/MIME capabilities extension (RFC 4262): the algorithms the
// subject's mail software takes, in the order it prefers them.
#pragma once

#include "runtime/asn1_list.h"
#include "runtime/type_and_value.h"
#include "types/x509/extension_support.h"

namespace velt {

// SMIMECapability ::= SEQUENCE {
//   capabilityID OBJECT IDENTIFIER,
//   parameters   ANY DEFINED BY capabilityID OPTIONAL }
// The parameters are kept as they stand.
class SmimeCapability : public TypeAndValue {
 public:
  SmimeCapability();
  UninterpretedValue parameters;
};

template <>
struct ComponentTable<SmimeCapability> {
  static constexpr auto kRows = std::make_tuple(
      Row<&SmimeCapability::type_>{"w_capabilityID"},
      Row<&SmimeCapability::parameters>{"w_parameters", Presence::kOptional});
};

// SMIMECapabilities ::= SEQUENCE OF SMIMECapability
class SmimeCapabilities : public ListOf<SmimeCapability> {};

}  // namespace velt
