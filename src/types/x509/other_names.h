// The otherName types of general names whose values the inspection reads:
// the Windows logon name, the XMPP address (RFC 6120, section 13.7.1.4),
// the service name (RFC 4985) and the hardware module name (RFC 4108).
#pragma once

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_object_id.h"
#include "primitives/asn1_string.h"
#include "runtime/asn1_sequence.h"

namespace velt {

// 1.3.6.1.4.1.311.20.2.3, the userPrincipalName: a UTF8String.
using UserPrincipalName = Asn1UTF8String;

// id-on-xmppAddr (1.3.6.1.5.5.7.8.5): XmppAddr ::= UTF8String
using XmppAddr = Asn1UTF8String;

// id-on-dnsSRV (1.3.6.1.5.5.7.8.7): SRVName ::= IA5String (SIZE (1..MAX))
using SrvName = Asn1IA5String;

// id-on-hardwareModuleName (1.3.6.1.5.5.7.8.4):
// HardwareModuleName ::= SEQUENCE {
//   hwType      OBJECT IDENTIFIER,
//   hwSerialNum OCTET STRING }
class HardwareModuleName : public Asn1Sequence {
 public:
  HardwareModuleName();
  Asn1ObjectId hwType;
  Asn1OctetString hwSerialNum;
};

template <>
struct ComponentTable<HardwareModuleName> {
  static constexpr auto kRows =
      std::make_tuple(Row<&HardwareModuleName::hwType>{"hwType"},
                      Row<&HardwareModuleName::hwSerialNum>{"hwSerialNum"});
};

}  // namespace velt
