#include "types/crmf/cert_request.h"

namespace velt {

OptionalValidity::OptionalValidity() {
  addComponents({&notBefore, &notAfter});
  addNames({"w_notBefore", "w_notAfter"});
  setContextTagRange(list_, 0, 2, 0, true);
  setOptionalRange(list_, 0, 2, false);
}

CertTemplate::CertTemplate() {
  addComponents({&version, &serialNumber, &signingAlg, &issuer, &validity, &subject, &publicKey,
                 &issuerUniqueID, &subjectUniqueID, &extensions});
  addNames({"w_version", "w_serialNumber", "w_signingAlg", "w_issuer", "w_validity", "w_subject",
            "w_publicKey", "w_issuerUniqueID", "w_subjectUniqueID", "w_extensions"});
  setContextTagRange(list_, 0, 10, 0, true);
  setOptionalRange(list_, 0, 10, false);
}

CertRequest::CertRequest() {
  controls.setOptional(false);
  addComponents({&certReqId, &certTemplate, &controls});
  addNames({"w_certReqId", "w_certTemplate", "w_controls"});
}

}  // namespace velt
