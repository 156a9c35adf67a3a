// Baseline Requirements lints of CA certificates: roots (7.1.2.1),
// subordinate CAs (7.1.2.2) and what every CA certificate carries
// (7.1.2.10: naming, key usage and name constraints).
#include "lint/addresses.h"
#include "lint/lint_unit.h"

namespace velt::lint {
namespace {

using velt::inspect::BasicConstraints;
using velt::inspect::KeyUsage;

// A named object at namespace scope, because subjectHolds takes its attribute type as a reference
// to a string_view and a string literal cannot be such a template argument.
constexpr std::string_view kOrganization = "2.5.4.10";

// These predicates stand first in a lint's entry and choose the certificates its check judges.
// They are plain functions, so that they can also serve as template arguments of withExtension.
// The unnamed namespace lets another source file define its own isCa without a clash.
bool isCa(const Subject& s) { return s.ca; }
bool isRoot(const Subject& s) { return s.root(); }
bool isSubCa(const Subject& s) { return s.subCa(); }
// The two predicates with key usage also guard their checks: keyUsageBit dereferences the
// extension without testing for null, so it may be paired only with a predicate that has found it.
bool caWithKeyUsage(const Subject& s) { return s.ca && s.find(oid::kKeyUsage); }
bool rootWithKeyUsage(const Subject& s) { return s.root() && s.find(oid::kKeyUsage); }

// The subject holds an attribute of Type.
template <const std::string_view& Type>
Finding subjectHolds(const Subject& s) {
  // One attribute of the type is enough, wherever it stands in the subject. Its value is not
  // looked at, so a countryName with a wrong code passes here and is left to countryCodes.
  if (!hasAttribute(s.cert.subject, Type))
    return failure("the subject has no attribute " + std::string(Type), "tbsCertificate.subject");
  return pass();
}

// The key usage sets the bit.
template <uint32_t Bit, const char* Name>
Finding keyUsageBit(const Subject& s) {
  // The dereference relies on the lint's predicate, caWithKeyUsage in the table, having found the
  // extension.
  const Extension& e = *s.find(oid::kKeyUsage);
  // get_if gives null when the variant holds something other than a KeyUsage. That is reported as
  // unreadable and not as a missing bit, since nothing is known of the bits.
  const auto* ku = std::get_if<KeyUsage>(&e.value);
  if (!ku) return unreadable(s, e);
  // Only this bit is judged; others may be set beside it. The variable ku does not hide the
  // namespace ku, because a name before :: is looked up among namespaces and types only.
  if (!(ku->bits & Bit)) return failure(std::string(Name) + " is not set", s.path(e, ".extnValue"));
  return pass();
}
// The key usage certifies: a CA's key signs certificates (keyCertSign),
// a subscriber's does not. These two lints read a CA certificate as one
// whose key usage has keyCertSign, and a subscriber certificate as one
// whose key usage lacks it, since cA itself is what they judge.
bool keyUsageWithCertSign(const Subject& s, bool certSign) {
  // With a null ku the result is false for either value of certSign. A certificate whose key usage
  // cannot be had is thus neither certifying nor non-certifying, and both cA lints leave it alone
  // instead of one of them taking the bit as clear.
  const auto* ku = s.value<KeyUsage>(oid::kKeyUsage);
  return ku && ((ku->bits & ku::kKeyCertSign) != 0) == certSign;
}
// The two predicates split the certificates with a readable key usage into halves that do not
// overlap, so at most one of caFieldTrue and caFieldNotTrue judges a given certificate.
bool certifyingKey(const Subject& s) { return keyUsageWithCertSign(s, true); }
bool nonCertifyingKey(const Subject& s) { return keyUsageWithCertSign(s, false); }

// Runs for certificates chosen by certifyingKey, so keyCertSign is known to be set and only cA is
// left to test. The finding points at the cA field when basicConstraints is there, and at the
// extension list when there is no extension to point into.
Finding caFieldTrue(const Subject& s) {
  if (s.ca) return pass();
  const Extension* e = s.find(oid::kBasicConstraints);
  return e ? failure("keyCertSign with cA not true", s.path(*e, ".extnValue.cA"))
           : failure("keyCertSign without basicConstraints", "tbsCertificate.extensions");
}

// The mirror of caFieldTrue, run for certificates chosen by nonCertifyingKey. A certificate
// without basicConstraints passes as long as s.ca is false, since nothing here asks for the
// extension.
Finding caFieldNotTrue(const Subject& s) {
  if (!s.ca) return pass();
  // The dereference relies on s.ca being true only for a certificate that has basicConstraints. If
  // s.ca ever came from another source, this line would need a null test first.
  return failure("cA true without keyCertSign", s.path(*s.find(oid::kBasicConstraints), ".extnValue.cA"));
}

// Arrays and not literals at the point of use: a const char* template argument must point to an
// object with static storage, which a string literal is not allowed to be. keyUsageBit puts the
// name into its message.
constexpr char kCrlSignName[] = "cRLSign";
constexpr char kKeyCertSignName[] = "keyCertSign";
constexpr char kDigitalSignatureName[] = "digitalSignature";

// Judges the mere presence of a path length in a root, whatever certificates would follow below
// it. It is paired with isRoot.
Finding rootPathLength(const Subject& s) {
  const Extension& e = *s.find(oid::kBasicConstraints);
  // std::get throws when the variant holds another type, unlike the get_if used elsewhere. This
  // relies on isRoot choosing only certificates whose basicConstraints is present and decoded; a
  // wider predicate would need get_if and unreadable.
  const auto& bc = std::get<BasicConstraints>(e.value);
  if (bc.pathLenConstraint) return failure("a root with pathLenConstraint", s.path(e, ".extnValue.pathLenConstraint"));
  return pass();
}

// Counts the policies that equal a reserved identifier and allows at most one. Policies outside
// the reserved list add nothing, so one reserved identifier beside three private ones gives n = 1
// and passes, while two different reserved ones give n = 2 and fail. Having none passes as well;
// for subordinate CAs that case is judged by caPolicies among the extension lints.
Finding reservedPolicies(const Subject& s) {
  const Extension& e = *s.find(oid::kCertificatePolicies);
  const auto* cp = std::get_if<velt::inspect::CertificatePolicies>(&e.value);
  if (!cp) return unreadable(s, e);
  size_t n = 0;
  // The comparison yields a bool, which adds 0 or 1 to n. The count runs over list entries, so a
  // reserved identifier listed twice counts twice.
  for (const auto& p : cp->policies)
    for (std::string_view r : oid::kReservedPolicies) n += p.oid == r;
  if (n > 1) return failure(std::to_string(n) + " reserved policy identifiers", s.path(e, ".extnValue"));
  return pass();
}

// Both predicates keep a lint from judging what is absent: reservedPolicies dereferences the
// extension, and a subject without a country is the business of e_ca_country_name_missing, not of
// the code check.
bool caWithPolicies(const Subject& s) { return s.ca && s.find(oid::kCertificatePolicies); }
bool caWithCountry(const Subject& s) { return s.ca && hasAttribute(s.cert.subject, oid::kCountryName); }

// Walks the subject in its encoded order and reports the first bad country. The indices i and j go
// into the path, so the finding names the exact attribute: the second attribute of the first RDN
// is [0][1]. Attributes of other types are passed over.
Finding countryCodes(const Subject& s) {
  const auto& rdns = s.cert.subject.rdns;
  for (size_t i = 0; i < rdns.size(); ++i)
    for (size_t j = 0; j < rdns[i].size(); ++j) {
      const auto& a = rdns[i][j];
      // The test for a missing value must come before the dereference. A country without a value
      // fails too, and value_or then puts an empty text in the message.
      if (a.oid == oid::kCountryName && (!a.value || !isCountryCode(*a.value)))
        return failure("\"" + a.value.value_or("") + "\" is no ISO 3166-1 country code",
                       "tbsCertificate.subject.rdnSequence[" + std::to_string(i) + "][" + std::to_string(j) + "].value");
    }
  return pass();
}

// 7.1.2.10.8 (7.1.5 before): a CA's permitted iPAddress subtrees lie
// outside the registries' reserved blocks.
Finding permittedAddressesPublic(const Subject& s) {
  // Needs the extension to be present, which withExtension in the table entry provides.
  const Extension& e = *s.find(oid::kNameConstraints);
  const auto* nc = std::get_if<velt::inspect::NameConstraints>(&e.value);
  if (!nc) return unreadable(s, e);
  // Constraints that only exclude subtrees have no permitted list and pass; the excluded ones are
  // never read here.
  if (!nc->permitted) return pass();
  for (size_t i = 0; i < nc->permitted->size(); ++i) {
    const auto& base = (*nc->permitted)[i].base;
    bool meets = false;
    if (base.kind == velt::inspect::GeneralName::Kind::kIpAddress && parseIpNetwork(base.text, meets) && meets)
      return failure(base.text + " meets a reserved network",
                     s.path(e, ".extnValue.permittedSubtrees[" + std::to_string(i) + "].base.iPAddress"));
  }
  return pass();
}

// An entry joins a lint's description with a predicate and a check. Checks that dereference an
// extension must keep a predicate that demands the same extension; extensionPresence must not have
// one, as it judges presence itself. e_sub_ca_aia_missing and w_sub_ca_aia_missing share predicate
// and check: the second date of the first equals the first date of the second, where the demand
// turns from an error into a warning. Change such a pair together.
const Lint kLints[] = {
    {{"e_ext_nc_intersects_reserved_ip", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.5 / 7.1.4.2.1",
      "2012-07-01", "", "No permitted iPAddress subtree of a CA's name constraints meets a reserved network."},
     withExtension<isCa, oid::kNameConstraints>, permittedAddressesPublic},
    {{"e_ca_is_ca", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.2.1.4, 7.1.2.10.4",
      "2012-07-01", "", "A certificate whose key usage has keyCertSign has basicConstraints with cA true."},
     certifyingKey, caFieldTrue},
    {{"e_sub_cert_not_is_ca", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.2.3", "2012-07-01",
      "", "A certificate whose key usage lacks keyCertSign does not have cA true."},
     nonCertifyingKey, caFieldNotTrue},
    {{"e_sub_ca_aia_missing", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.2.2", "2012-07-01",
      "2020-08-20", "A subordinate CA certificate has authority information access."},
     isSubCa, extensionPresence<oid::kAuthorityInfoAccess, true>},
    {{"e_ca_multiple_reserved_policy_oids", Family::kCabfBr, "CABFBaselineRequirements",
      "CABF BRs §7.1.2.10.5, Table 73 (Policy Restricted)", "2023-09-15", "",
      "A CA certificate asserts one of the reserved validation policies at most."},
     caWithPolicies, reservedPolicies},
    {{"e_ca_country_name_invalid", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.2.10.2",
      "2012-07-01", "", "A CA certificate's countryName is an ISO 3166-1 code."},
     caWithCountry, countryCodes},
    {{"e_ca_common_name_missing", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.2.10.2",
      "2017-06-08", "", "A CA certificate's subject has a commonName."},
     isCa, subjectHolds<oid::kCommonName>},
    {{"e_ca_country_name_missing", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.2.10.2",
      "2012-07-01", "", "A CA certificate's subject has a countryName."},
     isCa, subjectHolds<oid::kCountryName>},
    {{"e_ca_organization_name_missing", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 7.1.2.10.2", "2012-07-01", "", "A CA certificate's subject has an organizationName."},
     isCa, subjectHolds<kOrganization>},
    {{"e_ca_key_usage_missing", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 7.1.2.1, RFC 5280: 4.2.1.3", "2002-04-01", "", "A CA certificate has a key usage extension."},
     isCa, extensionPresence<oid::kKeyUsage, true>},
    {{"e_ca_key_usage_not_critical", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.2.1",
      "2012-07-01", "", "A CA certificate's key usage is critical."},
     caWithKeyUsage, criticality<oid::kKeyUsage, true>},
    {{"e_ca_crl_sign_not_set", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.2.10.7",
      "2012-07-01", "", "A CA certificate's key usage sets cRLSign."},
     caWithKeyUsage, keyUsageBit<ku::kCrlSign, kCrlSignName>},
    {{"e_ca_key_cert_sign_not_set", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.2.10.7",
      "2012-07-01", "", "A CA certificate's key usage sets keyCertSign."},
     caWithKeyUsage, keyUsageBit<ku::kKeyCertSign, kKeyCertSignName>},
    {{"n_ca_digital_signature_not_set", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 7.1.2.10.7", "2012-07-01", "",
      "A CA certificate's key usage without digitalSignature cannot sign OCSP responses itself."},
     caWithKeyUsage, keyUsageBit<ku::kDigitalSignature, kDigitalSignatureName>},
    {{"e_root_ca_extended_key_usage_present", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 7.1.2.1", "2012-07-01", "", "A root CA certificate has no extended key usage."},
     isRoot, extensionPresence<oid::kExtKeyUsage, false>},
    {{"e_root_ca_key_usage_present", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.2.1",
      "1999-01-01", "", "A root CA certificate has a key usage extension."},
     isRoot, extensionPresence<oid::kKeyUsage, true>},
    {{"e_root_ca_key_usage_must_be_critical", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 7.1.2.1", "1999-01-01", "", "A root CA certificate's key usage is critical."},
     rootWithKeyUsage, criticality<oid::kKeyUsage, true>},
    {{"w_root_ca_basic_constraints_path_len_constraint_field_present", Family::kCabfBr,
      "CABFBaselineRequirements", "BRs: 7.1.2.1", "2012-07-01", "",
      "A root CA certificate should not limit the path length."},
     isRoot, rootPathLength},
    {{"w_root_ca_contains_cert_policy", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.2.1",
      "2012-07-01", "", "A root CA certificate should carry no certificate policies."},
     isRoot, extensionPresence<oid::kCertificatePolicies, false>},
    {{"e_sub_ca_aia_marked_critical", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.2.2",
      "0000-01-01", "", "A subordinate CA's authority information access is not critical."},
     withExtension<isSubCa, oid::kAuthorityInfoAccess>, criticality<oid::kAuthorityInfoAccess, false>},
    {{"w_sub_ca_aia_missing", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.2.2",
      "2020-08-20", "", "A subordinate CA certificate should have authority information access."},
     isSubCa, extensionPresence<oid::kAuthorityInfoAccess, true>},
    {{"e_sub_ca_certificate_policies_missing", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 7.1.2.2", "2012-07-01", "", "A subordinate CA certificate has certificate policies."},
     isSubCa, extensionPresence<oid::kCertificatePolicies, true>},
    {{"w_sub_ca_certificate_policies_marked_critical", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 7.1.2.2", "2012-07-01", "",
      "A subordinate CA's certificate policies should not be critical."},
     withExtension<isSubCa, oid::kCertificatePolicies>, criticality<oid::kCertificatePolicies, false>},
    {{"e_sub_ca_crl_distribution_points_missing", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 7.1.2.2", "2012-07-01", "", "A subordinate CA certificate has CRL distribution points."},
     isSubCa, extensionPresence<oid::kCrlDistributionPoints, true>},
    {{"e_sub_ca_crl_distribution_points_marked_critical", Family::kCabfBr,
      "CABFBaselineRequirements", "BRs: 7.1.2.2", "2012-07-01", "",
      "A subordinate CA's CRL distribution points are not critical."},
     withExtension<isSubCa, oid::kCrlDistributionPoints>, criticality<oid::kCrlDistributionPoints, false>},
    {{"w_sub_ca_eku_critical", Family::kCabfBr, "CABFBaselineRequirements", "BRs: 7.1.2.2",
      "2013-07-29", "", "A subordinate CA's extended key usage should not be critical."},
     withExtension<isSubCa, oid::kExtKeyUsage>, criticality<oid::kExtKeyUsage, false>},
    {{"w_sub_ca_name_constraints_not_critical", Family::kCabfBr, "CABFBaselineRequirements",
      "BRs: 7.1.2.2", "2012-06-08", "", "A subordinate CA's name constraints should be critical."},
     withExtension<isSubCa, oid::kNameConstraints>, criticality<oid::kNameConstraints, true>},
};

}  // namespace

// The one function here visible to other source files. kLints has static storage, so it outlives
// whatever table is made from it.
LintTable cabfBrCaLints() { return tableOf(kLints); }

}  // namespace velt::lint
