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
#include "inspect/json_writer.h"
#include "velt/inspect/crl.h"
#include "velt/inspect/model.h"
#include "velt/inspect/ocsp.h"
#include "velt/inspect/request.h"

namespace velt::files {

// The SHA-1 and SHA-256 digests of a certificate's octets.
using FingerprintFunction = velt::inspect::Fingerprints (*)(const uint8_t* der, size_t length);
// Whether a request's signature verifies with its own key; nullopt when it
// cannot be told (signatures/request_signature.h).
using RequestSignatureFunction = std::optional<bool> (*)(const uint8_t* der, size_t length);

struct Inspection {
  bool parsed = false;
  // The entry's object (CertificateItem::object): kNone for a certificate,
  // which fills certificate; kCertificateRequest fills request.
  PkiObject object = PkiObject::kNone;
  velt::inspect::Certificate certificate;
  velt::inspect::Request request;
  velt::inspect::Crl crl;  // kCrl
  std::optional<bool> signatureValid;  // a request's, when checked
  std::optional<LogEntry> logEntry;    // the entry's (CertificateItem::logEntry)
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

// fingerprints may be nullptr: a parsed certificate then has none; and
// signature: a request's is then not checked.
void inspectItem(const CertificateItem& item, Inspection& out, FingerprintFunction fingerprints,
                 RequestSignatureFunction signature = nullptr);

// The "kind" member of the entry's JSON: "certificate", "precertificate"
// (a parsed certificate with the poison extension), "csr", ...
const char* kindOf(const Inspection& inspection);

// The members of an entry's JSON object after its status, for the tool and
// the Python module alike. Parsed: the members of its kind's writer
// (writeCertificateMembers, writeRequestMembers) and its logEntry.
// Rejected: kind (for an object other than a certificate), logEntry and
// error.
void writeParsedMembers(velt::inspect::JsonWriter& json, const Inspection& inspection);
void writeRejectedMembers(velt::inspect::JsonWriter& json, const Inspection& inspection);

// The digests of a parsed certificate's octets and its key pin (SHA-256 of
// its SubjectPublicKeyInfo), for a caller that takes them later.
velt::inspect::Fingerprints fingerprintsOf(const velt::inspect::Certificate& certificate,
                                           FingerprintFunction fingerprints);

}  // namespace velt::files
