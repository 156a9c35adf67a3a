// Baseline Requirements lints of subscriber certificates (7.1.2.3,
// 7.1.2.7, 7.1.4.2), of every certificate's key and signature (6.1.5,
// 6.1.6, 7.1.3), of the DNS names a TLS server certificate names, and of
// notBefore against the signing (7.1.2.7).
#include <algorithm>
#include <cstdint>

#include "lint/dns_names.h"
#include "lint/lint_unit.h"
#include "primitives/calendar.h"

namespace velt::lint {
namespace {

using velt::inspect::AltNames;
using velt::inspect::GeneralName;
using velt::inspect::KeyUsage;

// The two attribute types are named objects at namespace scope because subjectHas takes its type
// as a reference template argument, which must refer to an object with static storage.
constexpr std::string_view kOrganization = "2.5.4.10";
constexpr std::string_view kOrganizationalUnit = "2.5.4.11";

// These small functions turn member calls on the subject into plain functions, the form in which
// kLints stores them and withExtension takes them as a template argument.
bool isSubscriber(const Subject& s) { return s.subscriber(); }
bool subscriberOrSubCa(const Subject& s) { return s.subscriber() || s.subCa(); }
// The second half of this test is what allows keyUsageBitClear to dereference the result of find
// without looking at it; subscriberWithSan does the same for noSanOfKind.
bool subscriberWithKeyUsage(const Subject& s) { return s.subscriber() && s.find(oid::kKeyUsage); }
bool subscriberWithSan(const Subject& s) { return s.subscriber() && s.find(oid::kSubjectAltName); }
// Guards the checks that dereference the optional rsa member, directly for the modulus and through
// exponentKnown for the exponent.
bool rsaKey(const Subject& s) { return s.cert.subjectPublicKeyInfo.rsa.has_value(); }

// Bit and Name are template arguments so that each instantiation is a plain function taking a
// Subject, as a row of kLints needs. Name has to point to a named array, since a string literal
// cannot be a template argument.
template <uint32_t Bit, const char* Name>
Finding keyUsageBitClear(const Subject& s) {
  // There is no null check here: the row must be paired with a condition that requires the key
  // usage extension, as subscriberWithKeyUsage does.
  const Extension& e = *s.find(oid::kKeyUsage);
  const auto* ku = std::get_if<KeyUsage>(&e.value);
  // When the extension's value is not held as a KeyUsage, there are no bits to test, so the
  // finding is the one for an unreadable extension rather than a pass.
  if (!ku) return unreadable(s, e);
  // The mask singles out the one bit, so other usages set beside it do not matter to this check.
  if (ku->bits & Bit) return failure(std::string(Name) + " is set", s.path(e, ".extnValue"));
  return pass();
}
constexpr char kCrlSignName[] = "cRLSign";
constexpr char kKeyCertSignName[] = "keyCertSign";

// The subscriber's alternative names include no name of the kind.
template <GeneralName::Kind Kind>
Finding noSanOfKind(const Subject& s) {
  // Relies on subscriberWithSan having found the extension; pairing this check with a condition
  // that does not look for it would dereference null.
  const Extension& e = *s.find(oid::kSubjectAltName);
  const auto* san = std::get_if<AltNames>(&e.value);
  if (!san) return unreadable(s, e);
  // The first match ends the search, so a certificate with several such names gets one finding.
  // The message is the same for each Kind, and the index in the path shows which entry is meant.
  for (size_t i = 0; i < san->names.size(); ++i)
    if (san->names[i].kind == Kind)
      return failure("a name of a form other than dNSName and iPAddress",
                     s.path(e, ".extnValue[" + std::to_string(i) + "]"));
  return pass();
}

// Each dNSName of the alternative names keeps the rule.
template <DnsProblem Problem>
Finding sanDnsNames(const Subject& s) {
  // Relies on hasSan in the table, which does not ask for a subscriber certificate, so CA
  // certificates with alternative names are checked too.
  const Extension& e = *s.find(oid::kSubjectAltName);
  const auto* san = std::get_if<AltNames>(&e.value);
  if (!san) return unreadable(s, e);
  // The index counts names of each kind, including the ones skipped below, so the path gives the
  // position in the whole list. With an iPAddress first and a bad dNSName second, the path holds
  // [1].
  for (size_t i = 0; i < san->names.size(); ++i) {
    const GeneralName& n = san->names[i];
    if (n.kind != GeneralName::Kind::kDnsName) continue;
    // An empty text means that the name keeps the rule; otherwise the text is the reason and goes
    // into the message. Problem selects a single rule, so a name that breaks two rules is reported
    // by two separate lints.
    const std::string why = dnsProblem(n.text, Problem);
    if (!why.empty())
      return failure("\"" + n.text + "\": " + why, s.path(e, ".extnValue[" + std::to_string(i) + "].dNSName"));
  }
  return pass();
}

// The validity period, notBefore to notAfter inclusive, is at most Days days.
template <int64_t Days>
Finding validityAtMost(const Subject& s) {
  // Both end seconds belong to the period, hence the added 1. For 825 days the limit is 71,280,000
  // seconds: a notAfter 71,279,999 seconds past notBefore gives exactly that and passes, and one
  // second later fails. A notAfter before notBefore gives zero or less and passes this check.
  const int64_t seconds = s.cert.notAfter.unixSeconds - s.cert.notBefore.unixSeconds + 1;
  if (seconds > Days * 86400)
    return failure("a validity period of " + std::to_string(seconds) + " seconds, more than " +
                       std::to_string(Days) + " days",
                   "tbsCertificate.validity");
  return pass();
}

// The validity period is at most Months calendar months: notAfter no later
// than notBefore's date and time Months months on (a day past the end of the
// month it lands in taken as that month's last day).
template <int Months>
Finding validityMonths(const Subject& s) {
  const int64_t nb = s.cert.notBefore.unixSeconds;
  // Integer division rounds toward zero, so times before 1970 need the shift by 86399 to round
  // down to the start of their day. For nb = -1 this gives day -1 and second 86399; plain division
  // would give day 0 and second -1.
  const int64_t days = nb >= 0 ? nb / 86400 : (nb - 86399) / 86400;
  const int64_t secondOfDay = nb - days * 86400;
  const velt::CivilDate start = velt::civilFromDays(days);
  // Months are counted from year 0 with January as 0, so that adding Months carries into the year
  // by itself. For 30 November 2016 and 39 months the total is 2016 * 12 + 10 + 39 = 24241, which
  // is year 2020 with remainder 1, so February 2020.
  const int64_t total = start.year * 12 + (start.month - 1) + Months;
  const int64_t y = total / 12;
  const int64_t m = total % 12 + 1;
  static const int kLength[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The leap year test uses the year the period lands in, not the starting year. In the example
  // February 2020 has 29 days.
  const int64_t length = m == 2 && velt::isLeapYear(y) ? 29 : kLength[m - 1];
  // Keeps the day inside the target month: 30 November becomes 29 February 2020. Without this,
  // daysFromCivil would be given a day that the month does not have.
  const int64_t d = start.day > length ? length : start.day;
  // Putting the second of the day back makes the limit fall at the same time of day as notBefore.
  const int64_t limit = velt::daysFromCivil(y, m, d) * 86400 + secondOfDay;
  // A notAfter equal to the limit passes. There is no added second here, unlike in validityAtMost,
  // because this rule compares two moments and not a length.
  if (s.cert.notAfter.unixSeconds > limit)
    return failure("valid for more than " + std::to_string(Months) + " months", "tbsCertificate.validity");
  return pass();
}

// 7.1.2.7: notBefore lies within 48 hours of the signing. The signing
// time is not in the certificate; its embedded timestamps are issued for
// the precertificate just before it is signed, so the earliest of them
// stands for it.
constexpr int64_t kBackdatingSeconds = 48 * 3600;

// Holds back certificates without timestamps from notBackdated, which dereferences the value
// unchecked. The test for an empty list matters as well: with no entry, the earliest time there
// would stay at UINT64_MAX and the certificate would be reported as backdated.
bool hasTimestamps(const Subject& s) {
  const auto* scts = s.value<velt::inspect::SignedCertificateTimestamps>(oid::kSctList);
  return scts && !scts->timestamps.empty();
}

Finding notBackdated(const Subject& s) {
  const auto& list = s.value<velt::inspect::SignedCertificateTimestamps>(oid::kSctList)->timestamps;
  // Starts at the largest value so that the first timestamp replaces it; the order of the list
  // therefore does not matter.
  uint64_t earliest = UINT64_MAX;
  for (const auto& t : list) earliest = std::min(earliest, t.timestampMilliseconds);
  // Timestamps are in milliseconds and notBefore in seconds, so the value is divided, dropping the
  // fraction, and made signed for the subtraction.
  const auto signedAt = static_cast<int64_t>(std::min<uint64_t>(earliest / 1000, INT64_MAX));
  // Exactly 48 hours, 172,800 seconds, still passes. The message gives whole hours rounded down,
  // so a gap of 172,801 seconds fails and is reported as 48 hours. A notBefore later than the
  // earliest timestamp gives a negative difference and passes.
  if (signedAt - s.notBefore > kBackdatingSeconds)
    return failure("notBefore lies " + std::to_string((signedAt - s.notBefore) / 3600) +
                       " hours before the earliest embedded timestamp",
                   "tbsCertificate.validity.notBefore");
  return pass();
}

Finding sha1Signature(const Subject& s) {
  // The signature algorithm is compared with these identifiers as whole strings, so an algorithm
  // that is not listed here passes.
  static const char* const kSha1[] = {"1.2.840.113549.1.1.5", "1.2.840.10045.4.1",
                                      "1.2.840.10040.4.3", "1.3.14.3.2.29"};
  for (const char* o : kSha1)
    if (s.cert.signatureAlgorithm.oid == o)
      return failure("signed with SHA-1 (" + s.cert.signatureAlgorithm.oid + ")", "signatureAlgorithm");
  return pass();
}

Finding dsaKey(const Subject& s) {
  // Looks at the key's algorithm identifier alone and not at its parameters or size, so the row in
  // kLints needs no condition.
  if (s.cert.subjectPublicKeyInfo.algorithm.oid == "1.2.840.10040.4.1")
    return failure("a DSA key", "tbsCertificate.subjectPublicKeyInfo.algorithm");
  return pass();
}

// Shared by the findings on modulus and exponent, so both point at the key as a whole and only the
// message tells them apart.
constexpr const char* kKeyPath = "tbsCertificate.subjectPublicKeyInfo.subjectPublicKey";

Finding rsaModulusSize(const Subject& s) {
  const auto& key = s.cert.subjectPublicKeyInfo;
  // An RSA key whose size is not recorded counts as 0 bits and so fails, instead of passing
  // unmeasured.
  const int32_t bits = key.bits.value_or(0);
  if (bits < 2048) return failure("an RSA modulus of " + std::to_string(bits) + " bits", kKeyPath);
  return pass();
}

Finding rsaModulusOdd(const Subject& s) {
  const auto& modulus = s.cert.subjectPublicKeyInfo.rsa->modulus;
  // The last octet is the least significant one, so its lowest bit gives the parity of the whole
  // number: a final 0xC5 is odd, a final 0xC4 even. The test for an empty modulus must come first,
  // because back() on an empty container is undefined; an empty modulus is reported as even.
  if (modulus.empty() || (modulus.back() & 1) == 0) return failure("the RSA modulus is even", kKeyPath);
  return pass();
}

// An exponent of more than 64 bits is held as 0 by the model.
bool exponentKnown(const Subject& s) { return rsaKey(s) && s.cert.subjectPublicKeyInfo.rsa->exponent > 0; }

// The condition exponentKnown matters here: an exponent too large for the model is held as 0,
// which would otherwise be reported as even.
Finding exponentOdd(const Subject& s) {
  if ((s.cert.subjectPublicKeyInfo.rsa->exponent & 1) == 0)
    return failure("the RSA public exponent is even", kKeyPath);
  return pass();
}

Finding exponentAtLeastThree(const Subject& s) {
  // With 0 kept out by exponentKnown, the values that fail are 1 and 2. The value 1 is odd, so
  // exponentOdd does not report it.
  if (s.cert.subjectPublicKeyInfo.rsa->exponent < 3)
    return failure("the RSA public exponent is less than 3", kKeyPath);
  return pass();
}

Finding exponentInRange(const Subject& s) {
  // Below 2^256 always, when the model holds it in 64 bits.
  if (s.cert.subjectPublicKeyInfo.rsa->exponent < 65537)
    return failure("the RSA public exponent is less than 2^16+1", kKeyPath);
  return pass();
}

Finding sanCriticalWithSubject(const Subject& s) {
  const Extension& e = *s.find(oid::kSubjectAltName);
  // Both conditions are needed for a finding: a critical extension beside an empty subject passes,
  // as does a non-critical one beside any subject.
  if (e.critical && !s.cert.subject.rdns.empty())
    return failure("critical although the subject is not empty", s.path(e, ".critical"));
  return pass();
}

// The type is passed by reference because a string_view cannot itself be a template argument. Each
// instantiation is a plain condition on a Subject that fits a row of kLints.
template <const std::string_view& Type>
bool subjectHas(const Subject& s) {
  return hasAttribute(s.cert.subject, Type);
}

// Does not look for the organizational unit itself. It depends on subjectHas<kOrganizationalUnit>
// having selected the certificate; without that condition, a subject with neither attribute would
// fail.
Finding unitWithoutOrganization(const Subject& s) {
  if (!hasAttribute(s.cert.subject, kOrganization))
    return failure("an organizationalUnitName without organizationName", "tbsCertificate.subject");
  return pass();
}

Finding versionThree(const Subject& s) {
  // The model holds the version as people count it, from 1, and not as the encoded integer, which
  // is 2 for version 3.
  if (s.cert.version != 3)
    return failure("a version " + std::to_string(s.cert.version) + " certificate", "tbsCertificate.version");
  return pass();
}

// Wider than subscriberWithSan, as it takes in certificates of any type that carry the extension.
bool hasSan(const Subject& s) { return s.find(oid::kSubjectAltName) != nullptr; }

// Each row joins a lint's description to its condition and then its check. Several checks
// dereference what their condition has looked for, so changing a condition can make a check read
// through null. The two dates bound the period of a rule, and an empty second date leaves it open:
// the 200-day row ends on 2027-03-15, where the 100-day row begins. The rows for 825 days and 39
// months have no end, so they stand beside the shorter limits. A validity of 150 days keeps the
// 200-day limit but breaks the 100-day one.
const Lint kLints[] = {
    {{"e_invalid_certificate_version", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.1",
      "2015-04-16", "", "A certificate is of version 3."},
     nullptr, versionThree},
    {{"e_sub_cert_key_usage_cert_sign_bit_set", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 7.1.2.3", "2012-07-01", "", "A subscriber certificate's key usage does not set keyCertSign."},
     subscriberWithKeyUsage, keyUsageBitClear<ku::kKeyCertSign, kKeyCertSignName>},
    {{"e_sub_cert_key_usage_crl_sign_bit_set", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 7.1.2.3", "2012-07-01", "", "A subscriber certificate's key usage does not set cRLSign."},
     subscriberWithKeyUsage, keyUsageBitClear<ku::kCrlSign, kCrlSignName>},
    {{"e_sub_cert_eku_missing", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.2.3",
      "2012-07-01", "", "A subscriber certificate has an extended key usage extension."},
     isSubscriber, extensionPresence<oid::kExtKeyUsage, true>},
    {{"e_sub_cert_aia_missing", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.2.3",
      "2012-07-01", "", "A subscriber certificate has authority information access."},
     isSubscriber, extensionPresence<oid::kAuthorityInfoAccess, true>},
    {{"e_sub_cert_aia_marked_critical", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.2.3",
      "2012-07-01", "", "A subscriber certificate's authority information access is not critical."},
     withExtension<isSubscriber, oid::kAuthorityInfoAccess>, criticality<oid::kAuthorityInfoAccess, false>},
    {{"e_sub_cert_certificate_policies_missing", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 7.1.2.3", "2012-07-01", "", "A subscriber certificate has certificate policies."},
     isSubscriber, extensionPresence<oid::kCertificatePolicies, true>},
    {{"w_sub_cert_certificate_policies_marked_critical", Family::kCabfBr,
      "CABFBaselineRequirements", "BRs: 7.1.2.3", "2012-07-01", "",
      "A subscriber certificate's certificate policies should not be critical."},
     withExtension<isSubscriber, oid::kCertificatePolicies>, criticality<oid::kCertificatePolicies, false>},
    {{"e_sub_cert_crl_distribution_points_marked_critical", Family::kCabfBr,
      "CABFBaselineRequirements", "BRs: 7.1.2.3", "2012-07-01", "",
      "A subscriber certificate's CRL distribution points are not critical."},
     withExtension<isSubscriber, oid::kCrlDistributionPoints>, criticality<oid::kCrlDistributionPoints, false>},
    {{"e_sub_cert_valid_time_longer_than_825_days", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 6.3.2", "2018-03-02", "", "A subscriber certificate is valid for 825 days at most."},
     isSubscriber, validityAtMost<825>},
    {{"e_sub_cert_valid_time_longer_than_39_months", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 6.3.2", "2016-07-02", "", "A subscriber certificate is valid for 39 months at most."},
     isSubscriber, validityMonths<39>},
    {{"e_excessively backdated", Family::kCabfBr, "CABFBaselineRequirements", "TLS BRs §7.1.2.7", "2023-09-15",
      "", "notBefore lies no more than 48 hours before the signing, as the embedded timestamps date it."},
     hasTimestamps, notBackdated},
    {{"e_server_cert_valid_time_longer_than_200_days", Family::kCabfBr, "CABFBaselineRequirements",
      "https://github.com/cabforum/servercert/pull/553", "2026-03-15", "2027-03-15",
      "A subscriber certificate issued from March 2026 is valid for 200 days at most."},
     isSubscriber, validityAtMost<200>},
    {{"w_server_cert_valid_time_longer_than_199_days", Family::kCabfBr, "CABFBaselineRequirements",
      "https://github.com/cabforum/servercert/pull/553", "2026-03-15", "2027-03-15",
      "A subscriber certificate issued from March 2026 should be valid for 199 days at most."},
     isSubscriber, validityAtMost<199>},
    {{"e_server_cert_valid_time_longer_than_100_days", Family::kCabfBr, "CABFBaselineRequirements",
      "https://github.com/cabforum/servercert/pull/553", "2027-03-15", "2029-03-15",
      "A subscriber certificate issued from March 2027 is valid for 100 days at most."},
     isSubscriber, validityAtMost<100>},
    {{"w_server_cert_valid_time_longer_than_99_days", Family::kCabfBr, "CABFBaselineRequirements",
      "https://github.com/cabforum/servercert/pull/553", "2027-03-15", "2029-03-15",
      "A subscriber certificate issued from March 2027 should be valid for 99 days at most."},
     isSubscriber, validityAtMost<99>},
    {{"e_server_cert_valid_time_longer_than_47_days", Family::kCabfBr, "CABFBaselineRequirements",
      "https://github.com/cabforum/servercert/pull/553", "2029-03-15", "",
      "A subscriber certificate issued from March 2029 is valid for 47 days at most."},
     isSubscriber, validityAtMost<47>},
    {{"w_server_cert_valid_time_longer_than_46_days", Family::kCabfBr, "CABFBaselineRequirements",
      "https://github.com/cabforum/servercert/pull/553", "2029-03-15", "",
      "A subscriber certificate issued from March 2029 should be valid for 46 days at most."},
     isSubscriber, validityAtMost<46>},
    {{"e_sub_cert_or_sub_ca_using_sha1", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.3",
      "2016-01-01", "", "Subscriber and subordinate CA certificates are not signed with SHA-1."},
     subscriberOrSubCa, sha1Signature},
    {{"e_br_prohibit_dsa_usage", Family::kCabfBr, "CABFBaselineRequirements", "BRs: v1.7.1",
      "2020-08-20", "", "The subject's key is not a DSA key."},
     nullptr, dsaKey},
    {{"e_rsa_mod_less_than_2048_bits", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 6.1.5",
      "0000-01-01", "", "An RSA modulus has 2048 bits at least."},
     rsaKey, rsaModulusSize},
    {{"w_rsa_mod_not_odd", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 6.1.6", "2013-02-21",
      "", "An RSA modulus should be odd."},
     rsaKey, rsaModulusOdd},
    {{"e_rsa_public_exponent_not_odd", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 6.1.6",
      "2013-02-21", "", "An RSA public exponent is odd."},
     exponentKnown, exponentOdd},
    {{"e_rsa_public_exponent_too_small", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 6.1.6",
      "2013-02-21", "", "An RSA public exponent is 3 or more."},
     exponentKnown, exponentAtLeastThree},
    {{"w_rsa_public_exponent_not_in_range", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 6.1.6", "2013-02-21", "", "An RSA public exponent should lie between 2^16+1 and 2^256-1."},
     exponentKnown, exponentInRange},
    {{"e_ext_san_missing", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.4.2.1",
      "2012-07-01", "", "A subscriber certificate has a subject alternative name extension."},
     isSubscriber, extensionPresence<oid::kSubjectAltName, true>},
    {{"e_ext_san_directory_name_present", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 7.1.4.2.1", "2012-07-01", "", "A subscriber's alternative names hold no directoryName."},
     subscriberWithSan, noSanOfKind<GeneralName::Kind::kDirectoryName>},
    {{"e_ext_san_edi_party_name_present", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 7.1.4.2.1", "2012-07-01", "", "A subscriber's alternative names hold no ediPartyName."},
     subscriberWithSan, noSanOfKind<GeneralName::Kind::kEdiPartyName>},
    {{"e_ext_san_other_name_present", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.4.2.1",
      "2012-07-01", "", "A subscriber's alternative names hold no otherName."},
     subscriberWithSan, noSanOfKind<GeneralName::Kind::kOtherName>},
    {{"e_ext_san_registered_id_present", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 7.1.4.2.1", "2012-07-01", "", "A subscriber's alternative names hold no registeredID."},
     subscriberWithSan, noSanOfKind<GeneralName::Kind::kRegisteredId>},
    {{"e_ext_san_rfc822_name_present", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 7.1.4.2.1", "2012-07-01", "", "A subscriber's alternative names hold no rfc822Name."},
     subscriberWithSan, noSanOfKind<GeneralName::Kind::kRfc822Name>},
    {{"e_ext_san_uniform_resource_identifier_present", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 7.1.4.2.1", "2012-07-01", "", "A subscriber's alternative names hold no URI."},
     subscriberWithSan, noSanOfKind<GeneralName::Kind::kUniformResourceIdentifier>},
    {{"w_ext_san_critical_with_subject_dn", Family::kCabfBr, "CABFBaselineRequirements",
      "RFC 5280: 4.2.1.6", "2008-05-01", "",
      "The subject alternative name should not be critical when the subject is not empty."},
     hasSan, sanCriticalWithSubject},
    {{"e_dnsname_empty_label", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.4.2",
      "2012-07-01", "", "No label of a dNSName is empty."},
     hasSan, sanDnsNames<DnsProblem::kEmptyLabel>},
    {{"e_dnsname_label_too_long", Family::kCabfBr, "CABFBaselineRequirements", "RFC 1035",
      "2012-07-01", "", "Each label of a dNSName has 63 characters at most."},
     hasSan, sanDnsNames<DnsProblem::kLabelTooLong>},
    {{"e_dnsname_bad_character_in_label", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 7.1.4.2", "2012-07-01", "",
      "A dNSName's labels hold letters, digits and hyphens only (a whole first label may be *)."},
     hasSan, sanDnsNames<DnsProblem::kBadCharacter>},
    {{"e_dnsname_wildcard_only_in_left_label", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 1.6.1, Wildcard Domain Name", "2012-07-01", "",
      "A wildcard appears only in a dNSName's first label."},
     hasSan, sanDnsNames<DnsProblem::kWildcardNotLeftmost>},
    {{"e_dnsname_left_label_wildcard_correct", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 1.6.1, Wildcard Certificate and Wildcard Domain Name", "2012-07-01", "",
      "A wildcard first label is \"*\" alone."},
     hasSan, sanDnsNames<DnsProblem::kWildcardPartial>},
    {{"e_subject_contains_organizational_unit_name_and_no_organization_name", Family::kCabfBr,
      "CABFBaselineRequirements", "BRs: 7.1.4.2.2", "2021-08-16", "",
      "A subject with an organizationalUnitName also has an organizationName."},
     subjectHas<kOrganizationalUnit>, unitWithoutOrganization},
};

}  // namespace

// The table and its checks have internal linkage, so other source files reach these lints through
// this function, and the name kLints can be used again elsewhere without a clash.
LintTable cabfBrSubscriberLints() { return tableOf(kLints); }

}  // namespace velt::lint
