#include "types/x509/crl_distribution_points.h"

namespace velt {

DistributionPointName::DistributionPointName() {
  addAlternatives({&fullName, &nameRelativeToCRLIssuer},
                  {"w_fullName", "w_nameRelativeToCRLIssuer"});
  setContextTagRange(list_, 0, 2, 0, false);
}

namespace {

const char* const kReasonNames[] = {
    "unused",     "keyCompromise",   "cACompromise",       "affiliationChanged",
    "superseded", "cessationOfOperation", "certificateHold", "privilegeWithdrawn",
    "aACompromise",
};

}  // namespace

const char* reasonFlagName(int32_t bit) {
  if (bit < 0 || bit >= static_cast<int32_t>(sizeof kReasonNames / sizeof kReasonNames[0]))
    return nullptr;
  return kReasonNames[bit];
}

DistributionPoint::DistributionPoint() {
  addComponents({&distributionPoint, &reasons, &cRLIssuer});
  addNames({"w_distributionPoint", "w_reasons", "w_cRLIssuer"});
  setContextTagRange(list_, 0, 3, 0, false);
  setOptionalRange(list_, 0, 3, false);
}

}  // namespace velt
