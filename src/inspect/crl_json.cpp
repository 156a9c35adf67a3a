/*
 * Writes a parsed revocation list as JSON members in a fixed order. writeCrlMembers goes through
 * the Crl once and calls writeRevokedEntry for each revoked entry in turn; both lean on the
 * certificate and extension writers for the shared kinds of value. An optional value the list
 * lacks is written as null under its key, except innerSignatureAlgorithm and fingerprints, whose
 * keys are left out.
 */
#include "inspect/crl_json.h"

#include "inspect/certificate_json.h"
#include "inspect/extension_json.h"

namespace velt::inspect {
namespace {

// Takes a pointer so that a caller can pass the address of the time inside an optional, or nullptr
// when there is none.
void writeTimeOrNull(JsonWriter& json, const Time* time) {
  if (time)
    writeTime(json, *time);
  else
    json.null();
}

void writeIntegerOrNull(JsonWriter& json, const std::optional<Integer>& integer) {
  if (integer)
    writeInteger(json, *integer);
  else
    json.null();
}

void writeIssuingDistributionPoint(JsonWriter& json, const IssuingDistributionPoint& point) {
  json.beginObject();
  json.key("fullName");
  if (point.fullName)
    writeGeneralNames(json, *point.fullName);
  else
    json.null();
  json.key("nameRelativeToCRLIssuer");
  if (point.nameRelativeToCRLIssuer)
    writeName(json, *point.nameRelativeToCRLIssuer);
  else
    json.null();
  json.key("onlyContainsUserCerts").boolean(point.onlyContainsUserCerts);
  json.key("onlyContainsCACerts").boolean(point.onlyContainsCACerts);
  json.key("onlySomeReasons");
  // Absent reasons are written as null and a present but empty set as [], so the two stay
  // distinct.
  if (point.onlySomeReasons) {
    json.beginArray();
    for (const std::string& reason : *point.onlySomeReasons) json.string(reason);
    json.endArray();
  } else {
    json.null();
  }
  json.key("indirectCRL").boolean(point.indirectCRL);
  json.key("onlyContainsAttributeCerts").boolean(point.onlyContainsAttributeCerts);
  json.endObject();
}

}  // namespace

void writeRevokedEntry(JsonWriter& json, const RevokedEntry& entry) {
  json.beginObject();
  json.key("serialNumber");
  writeInteger(json, entry.serialNumber);
  json.key("revocationDate");
  writeTime(json, entry.revocationDate);
  json.key("reasonCode");
  // A negative code stands for no reason given; 0 is a code of its own, so the test is for the
  // sign and not for zero.
  if (entry.reasonCode >= 0)
    json.number(int64_t{entry.reasonCode});
  else
    json.null();
  json.key("reason");
  writeStringOrNull(json, entry.reasonCode >= 0 ? crlReasonText(entry.reasonCode) : "");
  json.key("invalidityDate");
  writeTimeOrNull(json, entry.invalidityDate ? &*entry.invalidityDate : nullptr);
  json.key("certificateIssuer");
  if (entry.certificateIssuer)
    writeGeneralNames(json, *entry.certificateIssuer);
  else
    json.null();
  json.key("extensions");
  writeExtensions(json, entry.extensions);
  json.endObject();
}

void writeCrlMembers(JsonWriter& json, const Crl& crl, const Fingerprints* fingerprints) {
  json.key("kind").string("crl");
  json.key("version").number(int64_t{crl.version});
  json.key("signatureAlgorithm");
  writeAlgorithm(json, crl.signatureAlgorithm);
  if (crl.innerSignatureAlgorithm) {
    json.key("innerSignatureAlgorithm");
    writeAlgorithm(json, *crl.innerSignatureAlgorithm);
  }
  json.key("signatureValue");
  writeHex(json, crl.signatureValue);
  json.key("issuer");
  writeName(json, crl.issuer);
  json.key("thisUpdate");
  writeTime(json, crl.thisUpdate);
  json.key("nextUpdate");
  writeTimeOrNull(json, crl.nextUpdate ? &*crl.nextUpdate : nullptr);
  json.key("crlNumber");
  writeIntegerOrNull(json, crl.crlNumber);
  json.key("deltaCrlIndicator");
  writeIntegerOrNull(json, crl.deltaCrlIndicator);
  json.key("issuingDistributionPoint");
  if (crl.issuingDistributionPoint)
    writeIssuingDistributionPoint(json, *crl.issuingDistributionPoint);
  else
    json.null();
  json.key("revoked");
  // The flag decides, not whether revoked is empty: a list encoded without entries is written as
  // [].
  if (crl.revokedPresent) {
    json.beginArray();
    for (const RevokedEntry& entry : crl.revoked) writeRevokedEntry(json, entry);
    json.endArray();
  } else {
    json.null();
  }
  json.key("extensions");
  writeExtensions(json, crl.extensions);
  json.key("deviations");
  writeDeviations(json, crl.deviations);
  // Fingerprints stay the last member: anything written after this return would be lost when the
  // caller passes none.
  if (!fingerprints) return;
  json.key("fingerprints");
  writeFingerprints(json, *fingerprints);
}

}  // namespace velt::inspect
