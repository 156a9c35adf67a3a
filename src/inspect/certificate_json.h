// The model written as the JSON contract. Each writer writes one value at
// the writer's position (after a key, or as an array element), except
// writeCertificateMembers, which writes members into an object the caller
// has opened and closes.
#pragma once

#include "velt/inspect/model.h"
#include "inspect/json_writer.h"

namespace velt::inspect {

// Every member of a parsed certificate but file, index and status: kind, version,
// serialNumber, signatureAlgorithm, innerSignatureAlgorithm (when it
// differs), signatureValue, issuer, subject, validity, subjectPublicKeyInfo,
// issuerUniqueID / subjectUniqueID (when present), extensions, deviations,
// fingerprints (none, and the key's sha256Pin null, without them).
void writeCertificateMembers(JsonWriter& json, const Certificate& certificate,
                             const Fingerprints* fingerprints);

// "precertificate" for a certificate with the CT poison extension
// (1.3.6.1.4.1.11129.2.4.3), "certificate" otherwise: its kind member.
const char* certificateKind(const Certificate& certificate);
// {algorithm, bits, curve, publicKey, rsa, ec, dsa, sha256Pin}
void writePublicKeyInfo(JsonWriter& json, const PublicKeyInfo& key,
                        const Fingerprints* fingerprints);
// [{oid, name, critical, der, value, error}]
void writeExtensions(JsonWriter& json, const std::vector<Extension>& extensions);
// {sha1, sha256}
void writeFingerprints(JsonWriter& json, const Fingerprints& fingerprints);
// [{code, path, offset, message, more (only when not 0)}]
void writeDeviations(JsonWriter& json, const std::vector<Deviation>& deviations);
// {code, reason, needed, component, expected, found, line, column, message,
// path, offset}: reason and its detail only when set.
void writeDecodeError(JsonWriter& json, const DecodeError& error);
// {rfc4514, rdns: [[{oid, name, type, value, der}]]}
void writeName(JsonWriter& json, const Name& name);
// The attributes of one RDN: [{oid, name, type, value, der}]
// One RDN of name, whose der holds its attributes' octets.
void writeRelativeDistinguishedName(JsonWriter& json, const Name& name,
                                    const RelativeDistinguishedName& rdn);
// {oid, name, parameters}
void writeAlgorithm(JsonWriter& json, const Algorithm& algorithm);
// {oid, name} (name null when the table has none)
void writeNamedOid(JsonWriter& json, const NamedOid& oid);
// {hex, decimal}
void writeInteger(JsonWriter& json, const Integer& integer);
// "YYYY-MM-DDTHH:MM:SSZ" (a fraction kept)
void writeTime(JsonWriter& json, const Time& time);
// A string, or null when it is empty.
void writeStringOrNull(JsonWriter& json, std::string_view text);
// Lower-case hex.
void writeHex(JsonWriter& json, const Bytes& octets);
void writeHex(JsonWriter& json, const uint8_t* octets, size_t n);

}  // namespace velt::inspect
