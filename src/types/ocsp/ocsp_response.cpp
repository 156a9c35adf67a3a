/*
 * Sets up fresh OCSP response values; both choices start with their first alternative selected.
 */
#include "types/ocsp/ocsp_response.h"

namespace velt {

const char* ocspResponseStatusName(int32_t value) {
  // Status 4 is unassigned, so its nullptr slot keeps 5 on sigRequired; 7 and negatives also give
  // nullptr.
  static const char* const kNames[] = {"successful",  "malformedRequest", "internalError",
                                       "tryLater",    nullptr,            "sigRequired",
                                       "unauthorized"};
  return value >= 0 && value < 7 ? kNames[value] : nullptr;
}

ResponseBytes::ResponseBytes() { declareTable(*this); }

OcspResponse::OcspResponse() { declareTable(*this); }

OcspCertId::OcspCertId() { declareTable(*this); }

RevokedInfo::RevokedInfo() { declareTable(*this); }

CertStatus::CertStatus() {
  declareTable(*this);
  setInner(&good);
}

SingleResponse::SingleResponse() { declareTable(*this); }

ResponderId::ResponderId() {
  declareTable(*this);
  setInner(&byName);
}

ResponseData::ResponseData() { declareTable(*this); }

// Makes a Certificate whatever the context; the static_cast in certificate() relies on that.
std::unique_ptr<Asn1Value> CarriedCertificate::newValue(Asn1Value* /*context*/) {
  return std::make_unique<Certificate>();
}

BasicOcspResponse::BasicOcspResponse() {
  declareTable(*this);
  // Tells the SignedValue base which member is the signed part.
  setSignedValue(&tbsResponseData);
}

}  // namespace velt
