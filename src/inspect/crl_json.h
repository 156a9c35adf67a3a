// A revocation list of the model written as the JSON contract's "crl"
// object, with the certificate's writers for names, times, algorithms and
// extensions. The revoked entries are written one after the other into the
// writer, which a caller with a sink hands on in pieces as they fill.
#pragma once

#include "inspect/json_writer.h"
#include "velt/inspect/crl.h"

namespace velt::inspect {

// Every member of a parsed list but file, index and status: kind, version,
// signatureAlgorithm, innerSignatureAlgorithm (when it differs),
// signatureValue, issuer, thisUpdate, nextUpdate, crlNumber,
// deltaCrlIndicator, issuingDistributionPoint, revoked, extensions,
// deviations, fingerprints (with them only), into an object the caller has
// opened and closes.
void writeCrlMembers(JsonWriter& json, const Crl& crl, const Fingerprints* fingerprints);

// One revoked entry: {serialNumber, revocationDate, reasonCode, reason,
// invalidityDate, certificateIssuer, extensions}.
void writeRevokedEntry(JsonWriter& json, const RevokedEntry& entry);

}  // namespace velt::inspect
