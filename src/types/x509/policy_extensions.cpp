#include "types/x509/policy_extensions.h"

namespace velt {

PolicyMapping::PolicyMapping() {
  declareComponents(
      {{&issuerDomainPolicy, "issuerDomainPolicy"}, {&subjectDomainPolicy, "subjectDomainPolicy"}});
}

PolicyConstraints::PolicyConstraints() {
  declareComponents(
      {{&requireExplicitPolicy, "requireExplicitPolicy", implicitTag(0), Presence::kOptional},
       {&inhibitPolicyMapping, "inhibitPolicyMapping", implicitTag(1), Presence::kOptional}});
}

}  // namespace velt
