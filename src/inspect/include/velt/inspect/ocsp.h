// An OCSP response (RFC 6960) read whole: its status, and for a basic
// response the responder, the single responses, the extensions, the
// signature and the certificates it carries, in the forms of the
// certificate model (velt/inspect/model.h). inspectOcspResponse reads it,
// toJson writes the JSON object `velt info --json` prints for it (without
// its file and index).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "velt/inspect/export.h"
#include "velt/inspect/model.h"

namespace velt::inspect {

// CertID: which certificate a single response speaks of.
struct OcspCertId {
  Algorithm hashAlgorithm;
  Bytes issuerNameHash;
  Bytes issuerKeyHash;
  Integer serialNumber;
};

struct OcspSingleResponse {
  enum class Status : uint8_t { kGood, kRevoked, kUnknown };

  OcspCertId certId;
  Status status = Status::kGood;
  // revoked: when, and the CRLReason number when given (with its RFC 5280
  // name, "" for a number it has none for).
  std::optional<Time> revocationTime;
  std::optional<int32_t> revocationReason;
  std::string revocationReasonName;
  Time thisUpdate;
  std::optional<Time> nextUpdate;
  std::vector<Extension> singleExtensions;
};

struct OcspResponse {
  // OCSPResponseStatus: 0 successful, 1 malformedRequest, 2 internalError,
  // 3 tryLater, 5 sigRequired, 6 unauthorized; its name ("" for another
  // number).
  int32_t responseStatus = 0;
  std::string responseStatusName;
  // The response type when the response carries octets (the basic one is
  // id-pkix-ocsp-basic); basic is whether the members below were read.
  std::optional<NamedOid> responseType;
  bool basic = false;

  int32_t version = 1;
  // ResponderID: by name, or by the SHA-1 of the responder's key.
  std::optional<Name> responderName;
  std::optional<Bytes> responderKeyHash;
  Time producedAt;
  std::vector<OcspSingleResponse> responses;
  std::vector<Extension> responseExtensions;
  Algorithm signatureAlgorithm;
  Bytes signatureValue;  // the BIT STRING's octets after its unused-bits octet
  std::vector<Certificate> certificates;  // the certs the responder sent, each inspected
  std::vector<Deviation> deviations;      // of the response's own elements, in input order

  Bytes der;  // the response's own octets (its outer element)
  // The ResponseData element as it stood, within der: what the signature
  // signs (size 0 for a response that is not basic).
  OctetRange tbsResponseData;
  Bytes octetsOf(const OctetRange& range) const {
    return Bytes(der.begin() + range.offset, der.begin() + range.offset + range.size);
  }
};

// Reads the OCSP response at der (octets after its element are ignored,
// and noted as a trailing-data deviation). Throws DecodeError when it does
// not decode, std::bad_alloc when memory runs out.
VELT_INSPECT_API OcspResponse inspectOcspResponse(const unsigned char* der, std::size_t length);

// The same without exceptions: true and the response in out, or false and
// why in error (memory exhaustion with the code -4018).
VELT_INSPECT_API bool inspectOcspResponse(const unsigned char* der, std::size_t length,
                                          OcspResponse& out, DecodeError& error) noexcept;

// {"status": "parsed", "kind": "ocsp-response", responseStatus, ...}
VELT_INSPECT_API std::string toJson(const OcspResponse& response);

}  // namespace velt::inspect
