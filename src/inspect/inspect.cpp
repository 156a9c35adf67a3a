// velt/inspect.h: the public entry points over the inspection and its JSON.
#include "velt/inspect.h"

#include <new>

#include "inspect/certificate_json.h"
#include "inspect/inspector.h"
#include "inspect/json_writer.h"
#include "runtime/asn1_errors.h"

namespace velt::inspect {

bool inspect(const unsigned char* der, std::size_t length, Certificate& out,
             DecodeError& error) noexcept {
  try {
    return inspectCertificate(der, length, out, &error) == 0;
  } catch (...) {
    // inspectCertificate reports memory exhaustion itself; this is the
    // allocation of the error's own texts failing on top of it.
    error.code = kOutOfMemory;
    return false;
  }
}

Certificate inspect(const unsigned char* der, std::size_t length) {
  Certificate out;
  DecodeError error;
  if (inspectCertificate(der, length, out, &error) == 0) return out;
  if (error.code == kOutOfMemory) throw std::bad_alloc();
  throw error;
}

namespace {

std::string parsedJson(const Certificate& certificate, const Fingerprints* fingerprints) {
  // The writer hands its pieces to the document as it goes: a large
  // certificate's text is made once, never held twice.
  std::string document;
  document.reserve(documentSizeOf(certificate));
  JsonWriter json(document);
  json.beginObject();
  json.key("status").string("parsed");
  writeCertificateMembers(json, certificate, fingerprints);
  json.endObject();
  json.flush();
  return document;
}

}  // namespace

std::string toJson(const Certificate& certificate) { return parsedJson(certificate, nullptr); }

std::string toJson(const Certificate& certificate, const Fingerprints& fingerprints) {
  return parsedJson(certificate, &fingerprints);
}

std::string toJson(const DecodeError& error) {
  JsonWriter json;
  json.beginObject();
  json.key("status").string("rejected");
  json.key("error");
  writeDecodeError(json, error);
  json.endObject();
  return json.take();
}

}  // namespace velt::inspect
