// velt/inspect/request.h: the public entry points over a request's
// inspection and its JSON, in velt/inspect.h's manner.
#include "velt/inspect/request.h"

#include <new>

#include "inspect/json_writer.h"
#include "inspect/request_inspector.h"
#include "inspect/request_json.h"
#include "runtime/asn1_errors.h"

namespace velt::inspect {

bool inspectRequest(const unsigned char* der, std::size_t length, Request& out,
                    DecodeError& error) noexcept {
  // An exception leaving a noexcept function would end the program, so whatever is thrown is
  // reported as kOutOfMemory.
  try {
    return inspectCertificationRequest(der, length, out, &error) == 0;
  } catch (...) {
    error.code = kOutOfMemory;
    return false;
  }
}

Request inspectRequest(const unsigned char* der, std::size_t length) {
  Request out;
  DecodeError error;
  if (inspectCertificationRequest(der, length, out, &error) == 0) return out;
  // The inspection gives memory exhaustion as a code; here it becomes an exception again, while
  // other failures throw the DecodeError itself.
  if (error.code == kOutOfMemory) throw std::bad_alloc();
  throw error;
}

namespace {

// Both toJson overloads end here. fingerprints may be null, and is only read during the call.
std::string parsedJson(const Request& request, const Fingerprints* fingerprints,
                       std::optional<bool> signatureValid) {
  JsonWriter json;
  json.beginObject();
  json.key("status").string("parsed");
  writeRequestMembers(json, request, fingerprints, signatureValid);
  json.endObject();
  return json.take();
}

}  // namespace

// Neither fingerprints nor a signature check are at hand, so the first are left out and
// signatureValid is null.
std::string toJson(const Request& request) { return parsedJson(request, nullptr, std::nullopt); }

std::string toJson(const Request& request, const Fingerprints& fingerprints,
                   std::optional<bool> signatureValid) {
  return parsedJson(request, &fingerprints, signatureValid);
}

}  // namespace velt::inspect
