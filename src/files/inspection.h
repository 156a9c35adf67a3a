// One certificate of an input through the library's inspection: the model,
// or where and why it did not decode; with the fingerprints of a parsed
// certificate's DER when the caller hands in a way to take them (the
// digests live above this layer, in digests/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "files/certificates.h"
#include "files/code_meanings.h"
#include "velt/inspect/model.h"
#include "velt/inspect/ocsp.h"

namespace velt::files {

// The SHA-1 and SHA-256 digests of a certificate's octets.
using FingerprintFunction = velt::inspect::Fingerprints (*)(const uint8_t* der, size_t length);

struct Inspection {
  bool parsed = false;
  velt::inspect::Certificate certificate;
  velt::inspect::Fingerprints fingerprints;
  // When not parsed: the code, its meaning, the component path and the
  // offset (in the file for an entry of a DER file, in the block's DER for
  // one of a PEM block). An entry the files layer rejected has the layer's
  // error; a PEM block that gave no DER has stage kPem, an empty path and
  // the block's offset in the file.
  velt::inspect::DecodeError error;
  Stage stage = Stage::kLibrary;
  // An entry read as an OCSP response (CertificateItem::object): the
  // response when parsed, in place of the certificate.
  std::optional<velt::inspect::OcspResponse> ocspResponse;
};

// fingerprints may be nullptr: a parsed certificate then has none.
void inspectItem(const CertificateItem& item, Inspection& out, FingerprintFunction fingerprints);

// The digests of a parsed certificate's octets and its key pin (SHA-256 of
// its SubjectPublicKeyInfo), for a caller that takes them later.
velt::inspect::Fingerprints fingerprintsOf(const velt::inspect::Certificate& certificate,
                                           FingerprintFunction fingerprints);

}  // namespace velt::files
