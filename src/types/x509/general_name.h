// General names, the request message's certificate identifier and the key
// usage bit string.
#pragma once

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "primitives/asn1_object_id.h"
#include "primitives/asn1_string.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_sequence.h"
#include "types/x400/or_address.h"
#include "types/x509/name.h"

namespace velt {

// The value of an otherName: any one element, never interpreted.
class OtherNameValue : public Asn1OpenType {
 public:
  std::unique_ptr<Asn1Value> newValue(Asn1Value* context) override;
};

// OtherName ::= SEQUENCE {
//   type-id OBJECT IDENTIFIER, value [0] EXPLICIT ANY DEFINED BY type-id }
class OtherName : public Asn1Sequence {
 public:
  OtherName();
  Asn1ObjectId typeId;
  OtherNameValue value;
};

// EDIPartyName ::= SEQUENCE {
//   nameAssigner [0] DirectoryString OPTIONAL, partyName [1] DirectoryString }
class EDIPartyName : public Asn1Sequence {
 public:
  EDIPartyName();
  DirectoryString nameAssigner;
  DirectoryString partyName;
};

// GeneralName ::= CHOICE {
//   otherName [0] OtherName, rfc822Name [1] IA5String, dNSName [2] IA5String,
//   x400Address [3] ORAddress, directoryName [4] Name,
//   ediPartyName [5] EDIPartyName, uniformResourceIdentifier [6] IA5String,
//   iPAddress [7] OCTET STRING, registeredID [8] OBJECT IDENTIFIER }
// All tags implicit; on the Name (a CHOICE) the tag wraps the name.
class GeneralName : public Asn1Choice {
 public:
  GeneralName();
  OtherName otherName;
  Asn1IA5String rfc822Name;
  Asn1IA5String dNSName;
  ORAddress x400Address;
  Name directoryName;
  EDIPartyName ediPartyName;
  Asn1IA5String uniformResourceIdentifier;
  Asn1OctetString iPAddress;
  Asn1ObjectId registeredID;
};

// CertId ::= SEQUENCE { issuer GeneralName, serialNumber INTEGER }
class CertId : public Asn1Sequence {
 public:
  CertId();
  GeneralName issuer;
  Asn1Integer serialNumber;
};

// The key usage bit names (bits 0 to 8) in the GB code page; nullptr for
// every other bit number.
const char* keyUsageBitName(int32_t bit);

// KeyUsage ::= BIT STRING { digitalSignature(0) .. decipherOnly(8) }
// A fresh value holds nine clear bits (07 00 00).
class KeyUsageBits : public Asn1NamedBitString {
 public:
  KeyUsageBits();
};

}  // namespace velt
