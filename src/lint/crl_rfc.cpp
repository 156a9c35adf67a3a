// RFC 5280's rules for revocation lists (section 5), and RFC 4055's for the
// parameters of their RSA signature algorithms.
#include <string>

#include "lint/crl_lint_unit.h"

namespace velt::lint {
namespace {

using velt::inspect::Algorithm;
using velt::inspect::RawParameters;

// 5.1.2.6: "When there are no revoked certificates, the revoked
// certificates list MUST be absent."
Finding revokedListAbsentWhenEmpty(const ListSubject& s) {
  if (s.crl.revokedPresent && s.crl.revoked.empty())
    return failure("the revokedCertificates field is present and empty",
                   "tbsCertList.revokedCertificates");
  return pass();
}

// 5.2.1: conforming list issuers MUST use the authority key identifier.
Finding hasAuthorityKeyIdentifier(const ListSubject& s) {
  if (!s.find(crl_oid::kAuthorityKeyIdentifier))
    return failure("no authorityKeyIdentifier extension", "tbsCertList.crlExtensions");
  return pass();
}

// 5.1.2.5: conforming list issuers MUST include nextUpdate.
Finding hasNextUpdate(const ListSubject& s) {
  if (!s.crl.nextUpdate) return failure("no nextUpdate", "tbsCertList.nextUpdate");
  return pass();
}

// 5.2.3: the CRL number MUST be in all lists.
Finding hasCrlNumber(const ListSubject& s) {
  if (!s.find(crl_oid::kCrlNumber)) return failure("no cRLNumber extension", "tbsCertList.crlExtensions");
  return pass();
}

// 5.3.1: a reason code is one of CRLReason's values (7 is not used), and
// unspecified (0) SHOULD be left out, the extension absent instead. A
// reason code that does not decode is no value of it either.
Finding validReasonCodes(const ListSubject& s) {
  for (const RevokedEntry& entry : s.crl.revoked) {
    for (const Extension& e : entry.extensions) {
      if (e.oid != crl_oid::kReasonCode) continue;
      if (e.error)
        return failure("a reason code that does not decode: " + *e.error, s.entryExtensionPath(entry, e),
                       e.offset);
      if (entry.reasonCode == 0)
        return failure("the reason code unspecified (0), where the extension should be absent",
                       s.entryExtensionPath(entry, e), e.offset);
      if (*velt::inspect::crlReasonText(entry.reasonCode) == '\0')
        return failure("the reason code " + std::to_string(entry.reasonCode) + " is no CRLReason",
                       s.entryExtensionPath(entry, e), e.offset);
    }
  }
  return pass();
}

// 5.1.2.4 and 5.1.2.6: a certificate is revoked at or before the list's
// issue.
Finding revokedBeforeThisUpdate(const ListSubject& s) {
  for (const RevokedEntry& entry : s.crl.revoked)
    if (entry.revocationDate.unixSeconds > s.crl.thisUpdate.unixSeconds)
      return failure("a revocation date after thisUpdate", s.entryPath(entry, ".revocationDate"),
                     entry.offset);
  return pass();
}

// The RSA PKCS #1 v1.5 signature algorithms, whose parameters RFC 4055
// (section 5, as RFC 3279 before it) fixes as NULL.
bool isRsaPkcs1(const Algorithm& a) {
  static const char* const kOids[] = {
      "1.2.840.113549.1.1.2",  "1.2.840.113549.1.1.3",  "1.2.840.113549.1.1.4",
      "1.2.840.113549.1.1.5",  "1.2.840.113549.1.1.11", "1.2.840.113549.1.1.12",
      "1.2.840.113549.1.1.13", "1.2.840.113549.1.1.14", "1.2.840.113549.1.1.15",
      "1.2.840.113549.1.1.16",
  };
  for (const char* oid : kOids)
    if (a.oid == oid) return true;
  return false;
}

bool nullParameters(const Algorithm& a) {
  const auto* raw = std::get_if<RawParameters>(&a.parameters);
  return raw && raw->der.size() == 2 && raw->der[0] == 0x05 && raw->der[1] == 0x00;
}

bool signedWithRsa(const ListSubject& s) { return isRsaPkcs1(s.crl.signatureAlgorithm); }

Finding nullSignatureParameters(const ListSubject& s) {
  if (!nullParameters(s.crl.signatureAlgorithm))
    return failure("the signature algorithm's parameters are not NULL", "signatureAlgorithm.parameters");
  const auto& inner = s.crl.innerSignatureAlgorithm;
  if (inner && isRsaPkcs1(*inner) && !nullParameters(*inner))
    return failure("the signed part's algorithm's parameters are not NULL",
                   "tbsCertList.signature.parameters");
  return pass();
}

constexpr ListLint kLints[] = {
    {{"e_crl_empty_revoked_certificates", Family::kRfc, "RFC5280", "RFC5280 §5.1.2.6", "2008-05-01", "",
      "A list that revokes nothing leaves revokedCertificates out instead of carrying it empty."},
     nullptr, revokedListAbsentWhenEmpty},
    {{"e_crl_has_authority_key_identifier", Family::kRfc, "RFC5280", "RFC5280 §5.2.1", "2008-05-01", "",
      "The list names the key that signed it in an authorityKeyIdentifier extension."},
     nullptr, hasAuthorityKeyIdentifier},
    {{"e_crl_has_next_update", Family::kRfc, "RFC5280", "RFC 5280: 5.1.2.5", "2008-05-01", "",
      "The list says when the next one is due: nextUpdate is present."},
     nullptr, hasNextUpdate},
    {{"e_crl_has_valid_reason_code", Family::kRfc, "RFC5280", "RFC 5280: 5.3.1", "2008-05-01", "",
      "An entry's reason code is one RFC 5280 defines, and unspecified (0) is left out rather "
      "than stated."},
     nullptr, validReasonCodes},
    {{"e_crl_missing_crl_number", Family::kRfc, "RFC5280", "RFC5280 §5.2.3", "2008-05-01", "",
      "The list carries a cRLNumber extension."},
     nullptr, hasCrlNumber},
    {{"e_crl_revocation_time_after_this_update", Family::kRfc, "RFC5280",
      "RFC 5280: Section 5.1.2.4 & 5.1.2.6", "2008-05-01", "",
      "No entry's revocation date is later than the list's thisUpdate."},
     nullptr, revokedBeforeThisUpdate},
    // The same rule as e_crl_empty_revoked_certificates, read from the
    // DER-encoding sentence of the same section.
    {{"e_crl_revoked_certificates_field_must_be_empty", Family::kRfc, "RFC5280", "RFC 5280: 5.1.2.6",
      "2008-05-01", "",
      "An empty revokedCertificates SEQUENCE is not encoded: the field is absent when nothing "
      "is revoked."},
     nullptr, revokedListAbsentWhenEmpty},
    {{"e_crl_sigalgo_missing_null_params", Family::kRfc, "RFC5280", "RFC 4055 Section 6", "2008-05-01", "",
      "The list's RSA PKCS #1 signature algorithms carry their NULL parameters."},
     signedWithRsa, nullSignatureParameters},
};

}  // namespace

ListLintTable rfcListLints() { return objectTableOf(kLints); }

}  // namespace velt::lint
