/*
 * Writes a parsed request's members, in a fixed order, into a JSON object that the caller opens
 * and closes. Absent extensions and an unchecked signature become null, while absent fingerprints
 * drop their key.
 */
#include "inspect/request_json.h"

#include "inspect/certificate_json.h"
#include "inspect/extension_json.h"

namespace velt::inspect {

void writeRequestMembers(JsonWriter& json, const Request& request,
                         const Fingerprints* fingerprints, std::optional<bool> signatureValid) {
  json.reserve(5 * request.der.size() + 1024);
  json.key("kind").string("csr");
  json.key("version").number(request.version);
  json.key("subject");
  writeName(json, request.subject);
  json.key("subjectPublicKeyInfo");
  writePublicKeyInfo(json, request.subjectPublicKeyInfo, fingerprints);
  json.key("attributes");
  writeDirectoryAttributes(json, request.attributes, request.der.data());
  json.key("extensions");
  // Tests the optional, not the list: an extension request that yielded no extensions still goes
  // through writeExtensions, and null means there was no such request.
  if (request.extensions)
    writeExtensions(json, *request.extensions);
  else
    json.null();
  json.key("signatureAlgorithm");
  writeAlgorithm(json, request.signatureAlgorithm);
  json.key("signatureValue");
  writeHex(json, request.signatureValue);
  json.key("signatureValid");
  if (signatureValid)
    json.boolean(*signatureValid);
  else
    json.null();
  json.key("deviations");
  writeDeviations(json, request.deviations);
  if (!fingerprints) return;
  json.key("fingerprints");
  writeFingerprints(json, *fingerprints);
}

}  // namespace velt::inspect
