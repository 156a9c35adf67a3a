#include "types/x509/policy_extensions.h"

namespace velt {

PolicyMapping::PolicyMapping() {
  addComponents({&issuerDomainPolicy, &subjectDomainPolicy});
  addNames({"w_issuerDomainPolicy", "w_subjectDomainPolicy"});
}

PolicyConstraints::PolicyConstraints() {
  addComponents({&requireExplicitPolicy, &inhibitPolicyMapping});
  addNames({"w_requireExplicitPolicy", "w_inhibitPolicyMapping"});
  setContextTagRange(list_, 0, 2, 0, false);
  setOptionalRange(list_, 0, 2, false);
}

}  // namespace velt
