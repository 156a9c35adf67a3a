/*
 * Binds the two distribution point types to their component tables at construction and maps reason
 * bits to names by array position.
 */
#include "types/x509/crl_distribution_points.h"

namespace velt {

DistributionPointName::DistributionPointName() { declareTable(*this); }

namespace {

const char* const kReasonNames[] = {
    "unused",     "keyCompromise",   "cACompromise",       "affiliationChanged",
    "superseded", "cessationOfOperation", "certificateHold", "privilegeWithdrawn",
    "aACompromise",
};

}  // namespace

const char* reasonFlagName(int32_t bit) {
  // The bound comes from the array itself: bit 8 gives the last name, 9 gives nullptr.
  if (bit < 0 || bit >= static_cast<int32_t>(sizeof kReasonNames / sizeof kReasonNames[0]))
    return nullptr;
  return kReasonNames[bit];
}

DistributionPoint::DistributionPoint() { declareTable(*this); }

}  // namespace velt
