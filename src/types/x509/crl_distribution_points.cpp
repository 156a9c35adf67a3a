#include "types/x509/crl_distribution_points.h"

namespace velt {

DistributionPointName::DistributionPointName() {
  declareAlternatives({{&fullName, "fullName", implicitTag(0)},
                       {&nameRelativeToCRLIssuer, "nameRelativeToCRLIssuer", implicitTag(1)}});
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
  declareComponents({{&distributionPoint, "distributionPoint", implicitTag(0), Presence::kOptional},
                     {&reasons, "reasons", implicitTag(1), Presence::kOptional},
                     {&cRLIssuer, "cRLIssuer", implicitTag(2), Presence::kOptional}});
}

}  // namespace velt
