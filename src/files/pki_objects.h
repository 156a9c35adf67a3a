// The other objects of a public key infrastructure that turn up where
// certificates are kept (requests, revocation lists, keys, signed-data
// envelopes, OCSP responses), told by their PEM label or by the shape of
// their DER, so that a file holding one is named for what it is rather than
// rejected as a broken certificate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velt::files {

enum class PkiObject {
  kNone,  // a certificate, or nothing the layer can name
  kCertificateRequest,
  kCrl,
  kPrivateKey,
  kPublicKey,
  kCms,
  kOcspResponse,
  kPkcs12,
};

// "a certificate request", "a CRL", ...; "" for kNone.
const char* pkiObjectName(PkiObject object);

// "certificate request", "CRL", ...: the name without its article, as the
// scan counts files it passes over; "" for kNone.
const char* pkiObjectWord(PkiObject object);

// Whether an object of this kind is read as an entry of its own, by the
// inspection of its kind, where a caller reads every object
// (Reading::kObjects, files/certificates.h); the others are entries that
// come rejected, named for what they are. A PKCS #7/CMS bundle is no entry:
// its certificates and CRLs are.
bool readsObject(PkiObject object);

// The "kind" word of the JSON for an entry of this object ("csr", "crl",
// "ocsp-response"); "certificate" for kNone, "" for objects not read.
const char* objectKind(PkiObject object);

// The object a PEM block of this label holds; kNone for a certificate label
// and for labels the layer does not know.
PkiObject objectOfLabel(std::string_view label);

// The object whose DER starts at der, from the tags of its first elements;
// kNone when it has the shape of a certificate or of nothing known. Reads
// headers only, through the core's cursor.
PkiObject objectOfShape(const uint8_t* der, size_t length);

}  // namespace velt::files
