// Extension values and general names of the model written as the JSON
// contract. Each writer writes one value at the writer's position (after a
// key, or as an array element).
#pragma once

#include "velt/inspect/model.h"
#include "inspect/json_writer.h"

namespace velt::inspect {

// The value member's value for each known extension: subjectAltName and
// issuerAltName [GeneralName]; extKeyUsage [{oid, name}];
// subjectKeyIdentifier hex; authorityKeyIdentifier {keyIdentifier,
// authorityCertIssuer, authorityCertSerialNumber}; basicConstraints {cA,
// pathLenConstraint}; keyUsage [bit names]; cRLDistributionPoints and
// freshestCRL [{fullName, nameRelativeToCRLIssuer, reasons, cRLIssuer}];
// information access [{method, location}]; certificatePolicies [{oid, name,
// qualifiers}]; policyMappings [{issuerDomainPolicy, subjectDomainPolicy}];
// policyConstraints {requireExplicitPolicy, inhibitPolicyMapping};
// inhibitAnyPolicy int; nameConstraints {permitted, excluded};
// privateKeyUsagePeriod {notBefore, notAfter}; the timestamp list
// [{version, logId, timestamp, hashAlgorithm, signatureAlgorithm,
// signature}]; the poison null; TLS feature [int]. An empty value
// (std::monostate) is written as null; callers leave the member out
// instead.
void writeExtensionValue(JsonWriter& json, const ExtensionValue& value);

// [{oid, name, values: [{type, value, der}]}]: a value's text (null for no
// string type) and its element, a range of the octets at within.
void writeDirectoryAttributes(JsonWriter& json, const std::vector<DirectoryAttribute>& attributes,
                              const uint8_t* within);

// {type, value}: the IA5 kinds as their text, iPAddress as its address
// text, registeredID dotted, directoryName a Name, otherName {typeId, der},
// ediPartyName {nameAssigner, partyName}, x400Address {components: [{name,
// value}], der}.
void writeGeneralName(JsonWriter& json, const GeneralName& name);
void writeGeneralNames(JsonWriter& json, const GeneralNames& names);

// The type member's text of a GeneralName kind ("dNSName", ...).
const char* generalNameTypeName(GeneralName::Kind kind);

}  // namespace velt::inspect
