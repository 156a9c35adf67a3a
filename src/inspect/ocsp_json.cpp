/*
 * Writes an inspected OCSP response as members of a JSON object that the caller opens and closes.
 * The outer fields come first, then, for a basic response, the responder, an object for each
 * single response and the certificates, and the deviations last. Keys appear in the output in the
 * order of the calls here.
 */
#include "inspect/ocsp_json.h"

#include "inspect/certificate_json.h"

namespace velt::inspect {
namespace {

// An absent time is written as null, so the key before it still gets a value.
void writeOptionalTime(JsonWriter& json, const std::optional<Time>& time) {
  if (time)
    writeTime(json, *time);
  else
    json.null();
}

void writeSingleResponse(JsonWriter& json, const OcspSingleResponse& single) {
  json.beginObject();
  json.key("certId").beginObject();
  json.key("hashAlgorithm");
  writeAlgorithm(json, single.certId.hashAlgorithm);
  json.key("issuerNameHash");
  writeHex(json, single.certId.issuerNameHash);
  json.key("issuerKeyHash");
  writeHex(json, single.certId.issuerKeyHash);
  json.key("serialNumber");
  writeInteger(json, single.certId.serialNumber);
  json.endObject();
  json.key("certStatus").string(certStatusName(single.status));
  json.key("revocationTime");
  writeOptionalTime(json, single.revocationTime);
  json.key("revocationReason");
  // Three cases: null without a reason, the name when there is one, and otherwise the bare number,
  // so that a code without a name is not lost.
  if (!single.revocationReason)
    json.null();
  else if (!single.revocationReasonName.empty())
    json.string(single.revocationReasonName);
  else
    json.number(int64_t{*single.revocationReason});
  json.key("thisUpdate");
  writeTime(json, single.thisUpdate);
  json.key("nextUpdate");
  writeOptionalTime(json, single.nextUpdate);
  json.key("singleExtensions");
  writeExtensions(json, single.singleExtensions);
  json.endObject();
}

}  // namespace

const char* certStatusName(OcspSingleResponse::Status status) {
  switch (status) {
    case OcspSingleResponse::Status::kRevoked: return "revoked";
    case OcspSingleResponse::Status::kUnknown: return "unknown";
    // Leaves the switch for the return below, which gives the function a value on every path.
    case OcspSingleResponse::Status::kGood: break;
  }
  return "good";
}

void writeOcspResponseMembers(JsonWriter& json, const OcspResponse& response) {
  // Room for the text up front: hex alone takes two characters an octet, and keys and punctuation
  // come on top. A response of 2000 octets asks for 11024.
  json.reserve(5 * response.der.size() + 1024);
  json.key("kind").string("ocsp-response");
  json.key("responseStatus");
  if (response.responseStatusName.empty())
    json.number(int64_t{response.responseStatus});
  else
    json.string(response.responseStatusName);
  json.key("responseType");
  if (response.responseType)
    writeNamedOid(json, *response.responseType);
  else
    json.null();
  // Without a basic part these keys are left out altogether, not written as null.
  if (response.basic) {
    json.key("version").number(int64_t{response.version});
    json.key("responderId").beginObject();
    // The name wins over the key hash; with neither, responderId is an empty object.
    if (response.responderName) {
      json.key("byName");
      writeName(json, *response.responderName);
    } else if (response.responderKeyHash) {
      json.key("byKey");
      writeHex(json, *response.responderKeyHash);
    }
    json.endObject();
    json.key("producedAt");
    writeTime(json, response.producedAt);
    json.key("responses").beginArray();
    for (const OcspSingleResponse& single : response.responses) writeSingleResponse(json, single);
    json.endArray();
    json.key("responseExtensions");
    writeExtensions(json, response.responseExtensions);
    json.key("signatureAlgorithm");
    writeAlgorithm(json, response.signatureAlgorithm);
    json.key("signatureValue");
    writeHex(json, response.signatureValue);
    json.key("certificates").beginArray();
    for (const Certificate& certificate : response.certificates) {
      json.beginObject();
      // Writes members only, so the loop supplies the braces around each certificate.
      writeCertificateMembers(json, certificate, nullptr);
      json.endObject();
    }
    json.endArray();
  }
  json.key("deviations");
  writeDeviations(json, response.deviations);
}

}  // namespace velt::inspect
