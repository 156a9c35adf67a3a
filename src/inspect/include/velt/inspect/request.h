// A PKCS #10 certification request read whole, beside the certificate's
// inspection (velt/inspect.h), from the same pieces: the subject is a Name,
// the key a PublicKeyInfo, the extensions asked for Extensions decoded as a
// certificate's are, and the JSON writes them in the certificate's forms.
//
// Whether the request's signature verifies takes a signature library: the
// core has none, so the caller (the tool and the Python module, through
// libcrypto) gives the verdict to toJson.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "velt/inspect/export.h"
#include "velt/inspect/model.h"

namespace velt::inspect {

struct Request {
  // The version INTEGER plus one, as a certificate's is counted: 1 for v1,
  // the only version there is.
  int64_t version = 1;
  Name subject;
  PublicKeyInfo subjectPublicKeyInfo;  // its der within Request::der
  // Every attribute in order, the extension request's among them; each
  // value's der a range of Request::der.
  std::vector<DirectoryAttribute> attributes;
  // The extensions of the extension request (1.2.840.113549.1.9.14) when
  // the request has one; absent when it has none.
  std::optional<std::vector<Extension>> extensions;
  Algorithm signatureAlgorithm;
  Bytes signatureValue;  // the BIT STRING's octets after its unused-bits octet
  std::vector<Deviation> deviations;
  Bytes der;  // the request's own octets (its outer element)
  // The CertificationRequestInfo element within der: what the signature signs.
  OctetRange info;
};

// Reads the request at der (octets after its element are a trailing-data
// deviation). Throws DecodeError when it does not decode, std::bad_alloc
// when memory runs out.
VELT_INSPECT_API Request inspectRequest(const unsigned char* der, std::size_t length);
// The same without exceptions: false and why in error (memory exhaustion
// with the code -4018).
VELT_INSPECT_API bool inspectRequest(const unsigned char* der, std::size_t length, Request& out,
                                     DecodeError& error) noexcept;

// {"kind": "csr", "status": "parsed", version, subject, subjectPublicKeyInfo,
// attributes, extensions, signatureAlgorithm, signatureValue,
// signatureValid, deviations}: signatureValid null and no fingerprints.
VELT_INSPECT_API std::string toJson(const Request& request);
// The same with fingerprints and the verdict on the signature (nullopt:
// not checked).
VELT_INSPECT_API std::string toJson(const Request& request, const Fingerprints& fingerprints,
                                    std::optional<bool> signatureValid);

}  // namespace velt::inspect
