/*
 * Constructors attach the component tables; all ten CertTemplate components are optional.
 */
#include "types/crmf/cert_request.h"

namespace velt {

OptionalValidity::OptionalValidity() { declareTable(*this); }

CertTemplate::CertTemplate() { declareTable(*this); }

CertRequest::CertRequest() { declareTable(*this); }

}  // namespace velt
