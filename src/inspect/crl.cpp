// velt/inspect/crl.h: the public entry points over the list's inspection and
// its JSON.
#include "velt/inspect/crl.h"

#include <new>

#include "inspect/crl_inspector.h"
#include "inspect/crl_json.h"
#include "inspect/json_writer.h"
#include "runtime/asn1_errors.h"
#include "types/x509/crl.h"

namespace velt::inspect {

// A code without a name gives "" and not null, so the result can be put straight into a string.
const char* crlReasonText(int32_t reasonCode) {
  const char* name = velt::crlReasonName(reasonCode);
  return name ? name : "";
}

bool inspectCrl(const unsigned char* der, std::size_t length, Crl& out,
                DecodeError& error) noexcept {
  try {
    return inspectCertificateList(der, length, out, &error) == 0;
  } catch (...) {
    // Every exception ends up here, whatever its type, and is reported under this one code;
    // letting it leave a noexcept function would end the process.
    error.code = kOutOfMemory;
    return false;
  }
}

Crl inspectCrl(const unsigned char* der, std::size_t length) {
  Crl out;
  DecodeError error;
  if (inspectCertificateList(der, length, out, &error) == 0) return out;
  // Lack of memory is thrown as bad_alloc, so callers can tell it from a list that does not
  // decode, which is thrown as the DecodeError itself.
  if (error.code == kOutOfMemory) throw std::bad_alloc();
  throw error;
}

namespace {

std::string parsedJson(const Crl& crl, const Fingerprints* fingerprints) {
  JsonWriter json;
  json.reserve(5 * crl.der.size() + 1024);
  json.beginObject();
  // writeCrlMembers works inside an object that is already open, so status is written here, ahead
  // of its members.
  json.key("status").string("parsed");
  writeCrlMembers(json, crl, fingerprints);
  json.endObject();
  return json.take();
}

}  // namespace

std::string toJson(const Crl& crl) { return parsedJson(crl, nullptr); }

std::string toJson(const Crl& crl, const Fingerprints& fingerprints) {
  return parsedJson(crl, &fingerprints);
}

}  // namespace velt::inspect
