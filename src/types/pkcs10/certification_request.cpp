/*
 * Constructors that declare the request's component tables and register certificationRequestInfo
 * as the signed part.
 */
#include "types/pkcs10/certification_request.h"

namespace velt {

CertificationRequestInfo::CertificationRequestInfo() { declareTable(*this); }

CertificationRequest::CertificationRequest() {
  declareTable(*this);
  setSignedValue(&certificationRequestInfo);
}

}  // namespace velt
