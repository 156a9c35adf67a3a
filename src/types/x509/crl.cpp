/*
 * Ties each revocation list type to its component table on construction, and names reason codes by
 * array lookup.
 */
#include "types/x509/crl.h"

namespace velt {

RevokedCertificate::RevokedCertificate() { declareTable(*this); }

TBSCertList::TBSCertList() { declareTable(*this); }

CertificateList::CertificateList() {
  declareTable(*this);
  // The base supplies algorithm and signature, but the signed part is this class's own member.
  setSignedValue(&tbsCertList);
}

IssuingDistributionPoint::IssuingDistributionPoint() { declareTable(*this); }

namespace {

// Indexed by reason value: the nullptr fills unused 7, which keeps removeFromCRL at 8.
const char* const kReasonNames[] = {
    "unspecified",          "keyCompromise",   "cACompromise",  "affiliationChanged",
    "superseded",           "cessationOfOperation", "certificateHold", nullptr,
    "removeFromCRL",        "privilegeWithdrawn", "aACompromise",
};

}  // namespace

const char* crlReasonName(int32_t value) {
  if (value < 0 || value >= static_cast<int32_t>(sizeof kReasonNames / sizeof kReasonNames[0]))
    return nullptr;
  return kReasonNames[value];
}

}  // namespace velt
