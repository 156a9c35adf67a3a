// The Baseline Requirements' profile of revocation lists (section 7.2):
// which extensions a list carries and how, its entries' reasons, its CRL
// number, and how far ahead its nextUpdate may lie (section 4.9.7).
#include <string>

#include "lint/crl_lint_unit.h"
#include "primitives/calendar.h"

namespace velt::lint {
namespace {

using velt::inspect::AuthorityKeyIdentifier;

// 7.2.2: the reasons a list may give: keyCompromise (1),
// affiliationChanged (3), superseded (4), cessationOfOperation (5),
// privilegeWithdrawn (9).
Finding allowedReasonCodes(const ListSubject& s) {
  for (const RevokedEntry& entry : s.crl.revoked) {
    const int32_t r = entry.reasonCode;
    if (r < 0 || r == 1 || r == 3 || r == 4 || r == 5 || r == 9) continue;
    return failure("the reason code " + std::to_string(r) + " (" +
                       velt::inspect::crlReasonText(r) + "), which the requirements do not allow",
                   s.entryPath(entry, ".crlEntryExtensions"), entry.offset);
  }
  return pass();
}

// 7.2.2: the reason code is not critical.
Finding reasonCodeNotCritical(const ListSubject& s) {
  for (const RevokedEntry& entry : s.crl.revoked)
    for (const Extension& e : entry.extensions)
      if (e.oid == crl_oid::kReasonCode && e.critical)
        return failure("a critical reason code", s.entryExtensionPath(entry, e), e.offset);
  return pass();
}

bool hasAuthorityKeyIdentifier(const ListSubject& s) {
  return s.find(crl_oid::kAuthorityKeyIdentifier) != nullptr;
}

// 7.2.2: the authority key identifier holds the keyIdentifier alone.
Finding keyIdentifierOnly(const ListSubject& s) {
  const Extension& e = *s.find(crl_oid::kAuthorityKeyIdentifier);
  const auto* aki = std::get_if<AuthorityKeyIdentifier>(&e.value);
  if (!aki) return failure("the authorityKeyIdentifier does not decode", s.path(e), e.offset);
  if (!aki->keyIdentifier) return failure("no keyIdentifier", s.path(e, ".keyIdentifier"), e.offset);
  if (aki->authorityCertIssuer)
    return failure("an authorityCertIssuer beside the keyIdentifier", s.path(e, ".authorityCertIssuer"),
                   e.offset);
  if (aki->authorityCertSerialNumber)
    return failure("an authorityCertSerialNumber beside the keyIdentifier",
                   s.path(e, ".authorityCertSerialNumber"), e.offset);
  return pass();
}

// 7.2.2: the list extensions are the authority key identifier and the CRL
// number, not critical, and the issuing distribution point, critical;
// no other.
Finding allowedExtensions(const ListSubject& s) {
  for (const Extension& e : s.crl.extensions) {
    bool critical = false;
    if (e.oid == crl_oid::kAuthorityKeyIdentifier || e.oid == crl_oid::kCrlNumber)
      critical = false;
    else if (e.oid == crl_oid::kIssuingDistributionPoint)
      critical = true;
    else
      return failure("the extension " + e.oid + (e.name.empty() ? "" : " (" + e.name + ")") +
                         ", which a list does not carry",
                     s.path(e), e.offset);
    if (e.critical != critical)
      return failure("the extension " + e.name + (critical ? " is not critical" : " is critical"),
                     s.path(e, ".critical"), e.offset);
  }
  return pass();
}

bool hasNextUpdate(const ListSubject& s) { return s.crl.nextUpdate.has_value(); }

// The instant twelve months after t: the same day and time of the month a
// year on (the 29th of February to the 1st of March).
int64_t twelveMonthsAfter(int64_t t) {
  const int64_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
  const int64_t time = t - days * 86400;
  const CivilDate date = civilFromDays(days);
  int64_t day = date.day;
  int64_t month = date.month;
  if (month == 2 && day == 29 && !isLeapYear(date.year + 1)) {
    month = 3;
    day = 1;
  }
  return daysFromCivil(date.year + 1, month, day) * 86400 + time;
}

// 4.9.7 (7.2 since version 2.0.0): a list of subscriber certificates is
// good for ten days at most, one of CA certificates only (its issuing
// distribution point says so) for twelve months.
Finding nextUpdateWithinBound(const ListSubject& s) {
  const int64_t issued = s.crl.thisUpdate.unixSeconds;
  const int64_t next = s.crl.nextUpdate->unixSeconds;
  const bool caOnly = s.crl.issuingDistributionPoint && s.crl.issuingDistributionPoint->onlyContainsCACerts;
  const int64_t bound = caOnly ? twelveMonthsAfter(issued) : issued + 10 * 86400;
  if (next > bound)
    return failure(caOnly ? "nextUpdate more than twelve months after thisUpdate in a list of CA certificates"
                          : "nextUpdate more than ten days after thisUpdate",
                   "tbsCertList.nextUpdate");
  return pass();
}

bool hasCrlNumber(const ListSubject& s) { return s.crl.crlNumber.has_value(); }

// 7.2.2: 0 <= CRL number < 2^159 (at most 20 octets with the sign bit
// clear, leading zero octets aside).
Finding crlNumberInRange(const ListSubject& s) {
  const std::string& hex = s.crl.crlNumber->hex;
  if (!hex.empty() && hex[0] >= '8') return failure("a negative CRL number", "tbsCertList.crlExtensions");
  size_t zeros = 0;
  while (zeros + 2 < hex.size() && hex[zeros] == '0' && hex[zeros + 1] == '0') zeros += 2;
  const std::string_view significant = std::string_view(hex).substr(zeros);
  if (significant.size() > 40 || (significant.size() == 40 && significant[0] >= '8'))
    return failure("a CRL number of 2^159 or more", "tbsCertList.crlExtensions");
  return pass();
}

constexpr ListLint kLints[] = {
    {{"e_cab_crl_has_valid_reason_code", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.2.2",
      "2023-07-15", "", "An entry's reason code is one the Baseline Requirements allow: keyCompromise (1), "
      "affiliationChanged (3), superseded (4), cessationOfOperation (5) or privilegeWithdrawn "
      "(9)."},
     nullptr, allowedReasonCodes},
    {{"e_cab_crl_reason_code_not_critical", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.2.2",
      "2012-07-01", "", "An entry's reasonCode extension is not marked critical."},
     nullptr, reasonCodeNotCritical},
    {{"e_crl_auth_key_id_only_contains_keyid", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.2.2",
      "2024-03-15", "", "The list's authorityKeyIdentifier holds a keyIdentifier and nothing else."},
     hasAuthorityKeyIdentifier, keyIdentifierOnly},
    {{"e_crl_extensions_validity", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.2.2", "", "",
      "The list carries only the extensions the Baseline Requirements allow on it, each with "
      "the criticality they give it."},
     nullptr, allowedExtensions},
    {{"e_crl_next_update_invalid", Family::kCabfBr, "CABFBaselineRequirements",
      "Section 4.9.7 of BRs v1.8.7 (then section 7.2 since BRs v2.0.0)", "2023-07-15", "",
      "nextUpdate lies no more than 10 days after thisUpdate, or 12 months for a list that "
      "covers only CA certificates."},
     hasNextUpdate, nextUpdateWithinBound},
    {{"e_crl_number_out_of_range", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.2.2", "", "",
      "The cRLNumber is not negative and below 2^159 (it fits in 20 octets)."},
     hasCrlNumber, crlNumberInRange},
};

}  // namespace

ListLintTable cabfBrListLints() { return objectTableOf(kLints); }

}  // namespace velt::lint
