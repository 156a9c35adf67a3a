// velt/inspect/ocsp.h: the public entry points over the OCSP response's
// inspection and its JSON.
#include <new>

#include "inspect/json_writer.h"
#include "inspect/ocsp_inspector.h"
#include "inspect/ocsp_json.h"
#include "runtime/asn1_errors.h"
#include "velt/inspect/ocsp.h"

namespace velt::inspect {

bool inspectOcspResponse(const unsigned char* der, std::size_t length, OcspResponse& out,
                         DecodeError& error) noexcept {
  try {
    return inspectOcsp(der, length, out, &error) == 0;
  } catch (...) {
    // The inspection reports memory exhaustion itself; this is the
    // allocation of the error's own texts failing on top of it.
    error.code = kOutOfMemory;
    return false;
  }
}

OcspResponse inspectOcspResponse(const unsigned char* der, std::size_t length) {
  OcspResponse out;
  DecodeError error;
  if (inspectOcsp(der, length, out, &error) == 0) return out;
  if (error.code == kOutOfMemory) throw std::bad_alloc();
  throw error;
}

std::string toJson(const OcspResponse& response) {
  JsonWriter json;
  json.beginObject();
  json.key("status").string("parsed");
  writeOcspResponseMembers(json, response);
  json.endObject();
  return json.take();
}

}  // namespace velt::inspect
