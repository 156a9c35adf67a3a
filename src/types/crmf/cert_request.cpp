#include "types/crmf/cert_request.h"

namespace velt {

OptionalValidity::OptionalValidity() {
  declareComponents({{&notBefore, "notBefore", explicitTag(0), Presence::kOptional},
                     {&notAfter, "notAfter", explicitTag(1), Presence::kOptional}});
}

CertTemplate::CertTemplate() {
  declareComponents({{&version, "version", explicitTag(0), Presence::kOptional},
                     {&serialNumber, "serialNumber", explicitTag(1), Presence::kOptional},
                     {&signingAlg, "signingAlg", explicitTag(2), Presence::kOptional},
                     {&issuer, "issuer", explicitTag(3), Presence::kOptional},
                     {&validity, "validity", explicitTag(4), Presence::kOptional},
                     {&subject, "subject", explicitTag(5), Presence::kOptional},
                     {&publicKey, "publicKey", explicitTag(6), Presence::kOptional},
                     {&issuerUniqueID, "issuerUniqueID", explicitTag(7), Presence::kOptional},
                     {&subjectUniqueID, "subjectUniqueID", explicitTag(8), Presence::kOptional},
                     {&extensions, "extensions", explicitTag(9), Presence::kOptional}});
}

CertRequest::CertRequest() {
  declareComponents({{&certReqId, "certReqId"},
                     {&certTemplate, "certTemplate"},
                     {&controls, "controls", Presence::kOptional}});
}

}  // namespace velt
