#include "certificate_document.h"

#include <openssl/evp.h>

#include <new>

#include "inspect/inspector.h"
#include "runtime/asn1_errors.h"
#include "velt/base64.h"

namespace velt_python {

namespace {

velt::inspect::Bytes digest(const velt::inspect::Bytes& data, const EVP_MD* md) {
  velt::inspect::Bytes out(EVP_MAX_MD_SIZE);
  unsigned int n = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &n, md, nullptr) != 1) return {};
  out.resize(n);
  return out;
}

}  // namespace

velt::inspect::Fingerprints fingerprintsOf(const velt::inspect::Bytes& der) {
  velt::inspect::Fingerprints fp;
  fp.sha1 = digest(der, EVP_sha1());
  fp.sha256 = digest(der, EVP_sha256());
  return fp;
}

int32_t inspectDer(const uint8_t* der, size_t length, velt::inspect::Certificate& certificate,
                   velt::inspect::DecodeError& error) {
  const int32_t code = velt::inspect::inspectCertificate(der, length, certificate, &error);
  if (code != 0) {
    error.code = code;
    if (error.message.empty()) error.message = velt::inspect::codeMeaning(code);
  }
  return code;
}

void writeDocumentMembers(velt::inspect::JsonWriter& json,
                          const velt::inspect::Certificate& certificate) {
  velt::inspect::writeCertificateMembers(json, certificate, fingerprintsOf(certificate.der));
}

std::string pemStatusMessage(int32_t status) {
  switch (status) {
    case velt_tool::kBase64BadCharacter: return "PEM block: a character outside the base64 alphabet";
    case velt_tool::kBase64BadPadding: return "PEM block: misplaced base64 padding";
    case velt_tool::kBase64NoRoom: return "PEM block: base64 text too long";
    default: return std::string("PEM block: ") + velt::inspect::codeMeaning(status);
  }
}

}  // namespace velt_python
