// Baseline Requirements lints of extensions: the subscriber profile's
// extended key usage, basic constraints and key identifier (7.1.2.7.6,
// 7.1.2.7.10), authority information access (7.1.2.7.7, 7.1.2.10.3), CRL
// distribution points (7.1.2.11.2), policies (7.1.2.7.9, 7.1.2.10.5) and OCSP
// responders (4.9.9, 7.1.2.8).
#include <algorithm>
#include <tuple>

#include "lint/addresses.h"
#include "lint/lint_unit.h"

namespace velt::lint {
namespace {

using velt::inspect::CertificatePolicies;
using velt::inspect::DistributionPoints;
using velt::inspect::ExtendedKeyUsage;
using velt::inspect::GeneralName;
using velt::inspect::InformationAccess;

// Predicates that choose the certificates a lint judges. They test the kind of certificate only;
// withExtension in the table adds the demand for an extension.
bool isSubscriber(const Subject& s) { return s.subscriber(); }
bool isSubCa(const Subject& s) { return s.subCa(); }
bool isCa(const Subject& s) { return s.ca; }
// Lets withExtension choose by the extension alone, for rules that hold for CA, subscriber and
// responder certificates alike.
bool always(const Subject&) { return true; }

// The kind is tested first, so another kind of name whose text happens to begin like a URL does
// not count. rfind with position 0 can match only at the start of the text, which makes it a
// prefix test. An https URL fails, since its fifth character is an s and not the colon.
bool httpUri(const GeneralName& n) {
  return n.kind == GeneralName::Kind::kUniformResourceIdentifier && n.text.rfind("http://", 0) == 0;
}

// Check on the decoded value of the extension Oid, fatal when it did not decode.
template <typename T, const std::string_view& Oid, Finding (*Check)(const Subject&, const Extension&, const T&)>
Finding onValue(const Subject& s) {
  // The dereference relies on the predicate of the table entry having found the extension, so the
  // Oid given here must be the one given to withExtension or present.
  const Extension& e = *s.find(Oid);
  // T must be the type this extension decodes to. With another type get_if gives null, and the
  // lint would call the extension unreadable even in a well-formed certificate.
  const T* value = std::get_if<T>(&e.value);
  if (!value) return unreadable(s, e);
  // Check is a template argument, which gives every combination a plain function taking only the
  // Subject, the form the table holds. The checks below therefore get a decoded value and need no
  // null test of their own.
  return Check(s, e, *value);
}

// A linear search; an extension that names no purpose yields false for whatever is asked.
bool hasPurpose(const ExtendedKeyUsage& eku, std::string_view purpose) {
  for (const auto& p : eku.purposes)
    if (p.oid == purpose) return true;
  return false;
}

// The purposes a TLS certificate's extended key usage must not name:
// anyExtendedKeyUsage, codeSigning, emailProtection, timeStamping,
// OCSPSigning; a CA's must not name the precertificate signing purpose
// either (Ca).
template <bool Ca>
Finding forbiddenPurposes(const Subject& s, const Extension& e, const ExtendedKeyUsage& eku) {
  // The order is part of the rule: the loop reads the first five entries for a subscriber and all
  // six for a CA, so the entry for CAs only must stay last. A purpose added for both goes before
  // it, and both counts in the loop grow by one.
  static constexpr std::string_view kForbidden[] = {"2.5.29.37.0",       "1.3.6.1.5.5.7.3.3",
                                                    "1.3.6.1.5.5.7.3.4", "1.3.6.1.5.5.7.3.8",
                                                    "1.3.6.1.5.5.7.3.9", "1.3.6.1.4.1.11129.2.4.4"};
  // The outer loop runs over the certificate's purposes, so the finding names the first offending
  // one in encoded order, not the first in the table.
  for (size_t i = 0; i < eku.purposes.size(); ++i)
    for (size_t f = 0; f < (Ca ? 6 : 5); ++f)
      if (eku.purposes[i].oid == kForbidden[f])
        return failure("the purpose " + eku.purposes[i].oid + " is not allowed",
                       s.path(e, ".extnValue[" + std::to_string(i) + "]"));
  return pass();
}

// serverAuth is asked for first, so a list with clientAuth alone, or an empty one, fails on that
// and the forbidden purposes are not reached. A list of serverAuth and codeSigning passes the
// first test and fails in forbiddenPurposes at index 1. clientAuth beside serverAuth is allowed,
// as it is not in that table.
Finding ekuProfile(const Subject& s, const Extension& e, const ExtendedKeyUsage& eku) {
  if (!hasPurpose(eku, oid::kServerAuth)) return failure("no serverAuth", s.path(e, ".extnValue"));
  return forbiddenPurposes<false>(s, e, eku);
}

// Either purpose is enough and further ones are ignored, so clientAuth with codeSigning passes
// here. Shared by a subscriber lint and a subordinate CA lint; a change reaches both.
Finding serverOrClient(const Subject& s, const Extension& e, const ExtendedKeyUsage& eku) {
  if (!hasPurpose(eku, oid::kServerAuth) && !hasPurpose(eku, oid::kClientAuth))
    return failure("neither serverAuth nor clientAuth", s.path(e, ".extnValue"));
  return pass();
}

// An allow list, unlike forbiddenPurposes: a purpose unknown to this code is reported. It demands
// nothing, so an empty list passes, and a missing serverAuth or clientAuth is left to
// serverOrClient.
Finding ekuExtraValues(const Subject& s, const Extension& e, const ExtendedKeyUsage& eku) {
  for (size_t i = 0; i < eku.purposes.size(); ++i) {
    const std::string& p = eku.purposes[i].oid;
    // The literal is emailProtection, the third purpose named in the message; keep the two in
    // step.
    if (p != oid::kServerAuth && p != oid::kClientAuth && p != "1.3.6.1.5.5.7.3.4")
      return failure("the purpose " + p + " besides serverAuth, clientAuth and emailProtection",
                     s.path(e, ".extnValue[" + std::to_string(i) + "]"));
  }
  return pass();
}

// The access descriptions include one of method with an HTTP URI.
template <const std::string_view& Method>
Finding accessWithHttp(const Subject& s, const Extension& e, const InformationAccess& aia) {
  // Method and location must match in the same description: an OCSP entry with an LDAP location
  // beside a caIssuers entry with an HTTP URL does not satisfy the OCSP lint. Other entries may
  // hold anything, since accessHttpOnly judges them.
  for (const auto& d : aia.descriptions)
    if (d.method.oid == Method && httpUri(d.location)) return pass();
  return failure("no " + std::string(Method) + " access with an HTTP URL", s.path(e, ".extnValue"));
}

// Every access location of method (every method when empty) is an HTTP URI.
template <const std::string_view& Method>
Finding accessHttpOnly(const Subject& s, const Extension& e, const InformationAccess& aia) {
  for (size_t i = 0; i < aia.descriptions.size(); ++i) {
    const auto& d = aia.descriptions[i];
    // Descriptions of other methods are skipped and not failed. A list without the method
    // therefore passes, as this check restricts locations and does not demand one. For OCSP at an
    // HTTP URL and caIssuers at an LDAP one, the OCSP lint passes and the caIssuers lint fails at
    // index 1.
    if (!Method.empty() && d.method.oid != Method) continue;
    if (!httpUri(d.location))
      return failure("an access location that is no HTTP URL",
                     s.path(e, ".extnValue[" + std::to_string(i) + "].accessLocation"));
  }
  return pass();
}
// Named, because the template parameter is a reference to a string_view and needs an object with
// static storage to refer to. It is used for CA certificates, whose access locations are judged
// whatever their method.
constexpr std::string_view kEveryMethod = "";

// Stops at the first description that breaks either rule, and within one description the method is
// judged before the location. Only the kind of the location matters here; that the URI is an HTTP
// one is left to accessHttpOnly, so an https location passes this check.
Finding permittedMethods(const Subject& s, const Extension& e, const InformationAccess& aia) {
  for (size_t i = 0; i < aia.descriptions.size(); ++i) {
    const auto& d = aia.descriptions[i];
    if (d.method.oid != oid::kOcsp && d.method.oid != oid::kCaIssuers)
      return failure("the access method " + d.method.oid, s.path(e, ".extnValue[" + std::to_string(i) + "].accessMethod"));
    if (d.location.kind != GeneralName::Kind::kUniformResourceIdentifier)
      return failure("an access location that is no URI",
                     s.path(e, ".extnValue[" + std::to_string(i) + "].accessLocation"));
  }
  return pass();
}

// Two descriptions of one access method name different locations (the
// same kind and text is the same location).
Finding uniqueLocations(const Subject& s, const Extension& e, const InformationAccess& aia) {
  // Indices are sorted instead of the descriptions, which are const and whose positions in the
  // certificate are needed for the path of the finding.
  std::vector<size_t> order(aia.descriptions.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The tuple holds references into aia.descriptions, not into the lambda's own frame, since d is
  // itself a reference to an element. The key can thus be returned without copying strings and
  // stays valid while aia does.
  auto key = [&](size_t i) {
    const auto& d = aia.descriptions[i];
    return std::tie(d.method.oid, d.location.kind, d.location.text);
  };
  // Sorting brings equal keys side by side, so comparing neighbours finds every repetition without
  // comparing all pairs. std::sort is not stable; the index as last criterion puts the earlier of
  // two equal descriptions first and makes the result the same on each run.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(a) < key(b) || (key(a) == key(b) && a < b); });
  // Starts at 1 to compare with the entry before, so lists of no or one description pass. With
  // OCSP at A, caIssuers at B and OCSP at A again, the order becomes 0, 2, 1; the first comparison
  // finds 2 equal to 0, and the finding names index 2, the later one.
  for (size_t k = 1; k < order.size(); ++k)
    if (key(order[k]) == key(order[k - 1]))
      return failure("the location \"" + aia.descriptions[order[k]].location.text + "\" twice for " +
                         aia.descriptions[order[k]].method.oid,
                     s.path(e, ".extnValue[" + std::to_string(order[k]) + "].accessLocation"));
  return pass();
}

// A short-lived subscriber certificate (a validity period of at most 10
// days, 7 from 15 March 2026) needs no revocation pointer; any other names
// a CRL distribution point unless its authority information access gives
// an OCSP responder.
constexpr int64_t kSevenDayLimitFrom = 1773532800;  // 2026-03-15T00:00:00Z
Finding crlPointUnlessOcsp(const Subject& s) {
  // Both ends of the validity count as part of it, hence the added second: from midnight to
  // 23:59:59 on the tenth day is a difference of 863999 and a period of 864000 seconds, exactly 10
  // days.
  const int64_t period = s.cert.notAfter.unixSeconds - s.cert.notBefore.unixSeconds + 1;
  // The certificate's own start picks the limit, not the time of the run, and a start at the very
  // second of the change already gets 7 days. The limits are 864000 and 604800 seconds, so a
  // ten-day certificate is short-lived before the change and not after it.
  const int64_t shortLived = (s.notBefore >= kSevenDayLimitFrom ? 7 : 10) * int64_t{86400};
  // A period equal to the limit still counts as short-lived. The presence of CRL distribution
  // points is enough here; whether they give a usable URL is judged by pointsWithUrl and
  // pointsHttpOnly.
  if (period <= shortLived || s.find(oid::kCrlDistributionPoints)) return pass();
  // Only the access method is looked at, not the location, which accessHttpOnly judges. Access
  // information with caIssuers alone, or none that can be read, falls through to the failure.
  if (const auto* aia = s.value<InformationAccess>(oid::kAuthorityInfoAccess))
    for (const auto& d : aia->descriptions)
      if (d.method.oid == oid::kOcsp) return pass();
  return failure("neither a CRL distribution point nor an OCSP responder", "tbsCertificate.extensions");
}

// One HTTP URL in one point is enough. Points without a full name are passed over, so a list made
// up of such points fails, as does an empty list.
Finding pointsWithUrl(const Subject& s, const Extension& e, const DistributionPoints& dp) {
  for (const auto& p : dp.points)
    if (p.fullName)
      for (const GeneralName& n : *p.fullName)
        if (httpUri(n)) return pass();
  return failure("no distribution point with an HTTP URL", s.path(e, ".extnValue"));
}

// The stricter partner of pointsWithUrl: a point with one HTTP and one LDAP name passes there and
// fails here. It demands no URL, so an empty list passes. The path ends at the distribution point,
// not at the name inside it.
Finding pointsHttpOnly(const Subject& s, const Extension& e, const DistributionPoints& dp) {
  for (size_t i = 0; i < dp.points.size(); ++i) {
    // A point may be without a full name, which must be tested before the list is dereferenced.
    if (!dp.points[i].fullName) continue;
    for (const GeneralName& n : *dp.points[i].fullName)
      if (!httpUri(n))
        return failure("a distribution point name that is no HTTP URL",
                       s.path(e, ".extnValue[" + std::to_string(i) + "].distributionPoint"));
  }
  return pass();
}

// The presence of the field fails, whatever it holds, and also when the same point has a full
// name.
Finding noCrlIssuer(const Subject& s, const Extension& e, const DistributionPoints& dp) {
  for (size_t i = 0; i < dp.points.size(); ++i)
    if (dp.points[i].cRLIssuer)
      return failure("a distribution point with cRLIssuer", s.path(e, ".extnValue[" + std::to_string(i) + "].cRLIssuer"));
  return pass();
}

// Judges the type of a qualifier and not its content, which is cpsUris' task. Policies without
// qualifiers pass. It serves the subscriber lint directly and is the last step of caPolicies, so a
// change here reaches subordinate CAs too.
Finding onlyCpsQualifiers(const Subject& s, const Extension& e, const CertificatePolicies& cp) {
  for (size_t i = 0; i < cp.policies.size(); ++i)
    for (size_t j = 0; j < cp.policies[i].qualifiers.size(); ++j)
      if (cp.policies[i].qualifiers[j].oid != oid::kCps)
        return failure("a policy qualifier other than a CPS pointer",
                       s.path(e, ".extnValue[" + std::to_string(i) + "].policyQualifiers[" + std::to_string(j) + "]"));
  return pass();
}

// A responder is known by its OCSPSigning purpose alone. A certificate whose extended key usage
// cannot be had as a value is not taken for one, so the responder lints do not judge it.
bool ocspResponder(const Subject& s) {
  const auto* eku = s.value<ExtendedKeyUsage>(oid::kExtKeyUsage);
  return eku && hasPurpose(*eku, oid::kOcspSigning);
}

// ocspResponder looks only at the extended key usage, so key usage may be absent here. That is why
// the pointer is tested, where other checks dereference it at once, and absence is a failure of
// its own.
Finding responderKeyUsage(const Subject& s) {
  const Extension* e = s.find(oid::kKeyUsage);
  if (!e) return failure("no key usage", "tbsCertificate.extensions");
  const auto* ku = std::get_if<velt::inspect::KeyUsage>(&e->value);
  if (!ku) return unreadable(s, *e);
  // Equality and not a mask: digitalSignature together with any other bit fails, and so does a key
  // usage with no bit set.
  if (ku->bits != ku::kDigitalSignature) return failure("a key usage other than digitalSignature alone", s.path(*e, ".extnValue"));
  return pass();
}

// Judges the pointers that are there and asks for none, so policies without qualifiers pass. The
// first bad pointer ends the check, with the policy's index i and the qualifier's index j in the
// path.
Finding cpsUris(const Subject& s, const Extension& e, const CertificatePolicies& cp) {
  for (size_t i = 0; i < cp.policies.size(); ++i)
    for (size_t j = 0; j < cp.policies[i].qualifiers.size(); ++j) {
      const auto& q = cp.policies[i].qualifiers[j];
      // A qualifier of another type is for onlyCpsQualifiers to report. The test of q.cps must
      // precede the dereferences below.
      if (q.oid != oid::kCps || !q.cps) continue;
      // https is accepted beside http, which is why httpUri is not used: that one takes http alone
      // and works on a GeneralName, while a CPS pointer is plain text.
      if (q.cps->rfind("http://", 0) != 0 && q.cps->rfind("https://", 0) != 0)
        return failure("the CPS pointer \"" + *q.cps + "\" is no HTTP or HTTPS URL",
                       s.path(e, ".extnValue[" + std::to_string(i) + "].policyQualifiers[" + std::to_string(j) + "]"));
    }
  return pass();
}

// 7.1.2.10.5: a subordinate CA's policies take one of two forms. Without
// restriction (an affiliate's CA): anyPolicy and no other policy. Restricted:
// no anyPolicy, and one of the reserved identifiers of 7.1.6.1 among them.
// Either way a qualifier is a CPS pointer or nothing.
Finding caPolicies(const Subject& s, const Extension& e, const CertificatePolicies& cp) {
  // Both flags are gathered over the whole list before anything is judged, so the order of the
  // policies does not matter.
  bool any = false, reserved = false;
  for (const auto& p : cp.policies) {
    any = any || p.oid == oid::kAnyPolicy;
    for (std::string_view r : oid::kReservedPolicies) reserved = reserved || p.oid == r;
  }
  // The size tells whether anyPolicy stands alone. Alone it gives size 1 and goes on to the
  // qualifiers; with a reserved identifier beside it the size is 2 and it fails here, although
  // that identifier would suffice without anyPolicy.
  if (any && cp.policies.size() > 1)
    return failure("anyPolicy beside other policies", s.path(e, ".extnValue"));
  // Reached with anyPolicy alone or with no anyPolicy at all. A list of private identifiers fails,
  // one reserved identifier among them passes, and an empty list fails because both flags stay
  // false.
  if (!any && !reserved)
    return failure("no anyPolicy and no reserved policy identifier of the Baseline Requirements",
                   s.path(e, ".extnValue"));
  // The qualifiers come last, so a certificate wrong in both respects is reported for its policies
  // only.
  return onlyCpsQualifiers(s, e, cp);
}

// The extension is present and decoded by the time this runs, so what is caught is a list encoded
// with no entries. A certificate without the extension is not judged.
Finding policiesNotEmpty(const Subject& s, const Extension& e, const CertificatePolicies& cp) {
  if (cp.policies.empty()) return failure("no policy", s.path(e, ".extnValue"));
  return pass();
}

// Reports the first reserved address among the alternative names; DNS names and other kinds are
// skipped. Here a single address must lie in a block, while the name constraint lint for CAs asks
// whether a whole network overlaps one.
Finding sanReservedAddresses(const Subject& s, const Extension& e, const velt::inspect::AltNames& san) {
  for (size_t i = 0; i < san.names.size(); ++i) {
    const GeneralName& n = san.names[i];
    bool reserved = false;
    // reserved is read only after the text has parsed as an address. An iPAddress whose text does
    // not parse yields no finding from this lint.
    if (n.kind == GeneralName::Kind::kIpAddress && parseIpAddress(n.text, reserved) && reserved)
      return failure(n.text + " is a reserved address", s.path(e, ".extnValue[" + std::to_string(i) + "].iPAddress"));
  }
  return pass();
}

constexpr const char* kBr = "CABFBaselineRequirements";

// In an entry with onValue the extension is named twice, once for the predicate and once for the
// check, and both must agree, as the check dereferences what the predicate found. Entries with
// extensionPresence use a bare predicate, since absence is what they judge. The subscriber lints
// on serverOrClient and ekuExtraValues carry as second date the first date of
// e_sub_cert_eku_check, which takes over with the stricter profile.
const Lint kLints[] = {
    // Read as written: the forbidden values alone; serverAuth's presence is
    // what makes the certificate one these lints judge.
    {{"e_ca_invalid_eku", Family::kCabfBr, kBr, "CABF BRs §7.1.2", "2020-08-20", "",
      "A subordinate CA's extended key usage names none of anyExtendedKeyUsage, codeSigning, "
      "emailProtection, timeStamping, OCSPSigning and precertificate signing."},
     withExtension<isSubCa, oid::kExtKeyUsage>, onValue<ExtendedKeyUsage, oid::kExtKeyUsage, forbiddenPurposes<true>>},
    {{"e_aia_unique_access_locations", Family::kCabfBr, kBr, "BRs: 7.1.2.7.7", "2023-09-15", "",
      "Access descriptions of one access method in authority information access name different locations."},
     present<oid::kAuthorityInfoAccess>, onValue<InformationAccess, oid::kAuthorityInfoAccess, uniqueLocations>},
    {{"e_missing_crl_distrib_point", Family::kCabfBr, kBr,
      "CABF BRs section 7.1.2.11.2 (CRL Distribution Points)", "2024-03-15", "",
      "A subscriber certificate that is not short-lived and gives no OCSP responder names a CRL distribution point."},
     isSubscriber, crlPointUnlessOcsp},
    {{"n_sub_ca_eku_not_technically_constrained", Family::kCabfBr, kBr, "BRs: 7.1.2.2", "2013-07-29", "",
      "A subordinate CA's extended key usage names serverAuth or clientAuth, or both."},
     withExtension<isSubCa, oid::kExtKeyUsage>, onValue<ExtendedKeyUsage, oid::kExtKeyUsage, serverOrClient>},
    {{"e_ocsp_cert_invalid_ku", Family::kCabfBr, kBr, "CABF TLS BRs §7.1.2.8.7 OCSP Responder Key Usage",
      "2023-09-15", "", "An OCSP responder's certificate has the key usage digitalSignature and no other."},
     ocspResponder, responderKeyUsage},
    {{"e_invalid_cps_uri", Family::kCabfBr, kBr, "CABF BR 7.1.2 (several subsections thereof)", "2023-09-15",
      "", "A CPS pointer is an HTTP or HTTPS URL."},
     withExtension<always, oid::kCertificatePolicies>, onValue<CertificatePolicies, oid::kCertificatePolicies, cpsUris>},
    {{"e_invalid_ca_certificate_policies", Family::kCabfBr, kBr, "CABF BRs §7.1.2.10.5", "2023-09-15", "",
      "A subordinate CA's policies are anyPolicy alone, or include a reserved identifier and not anyPolicy; "
      "their qualifiers are CPS pointers."},
     withExtension<isSubCa, oid::kCertificatePolicies>,
     onValue<CertificatePolicies, oid::kCertificatePolicies, caPolicies>},
    {{"e_sub_cert_cert_policy_empty", Family::kCabfBr, kBr, "BRs: 7.1.2.3", "2012-07-01", "",
      "A subscriber's certificate policies name one policy at least."},
     withExtension<isSubscriber, oid::kCertificatePolicies>,
     onValue<CertificatePolicies, oid::kCertificatePolicies, policiesNotEmpty>},
    {{"e_ext_san_contains_reserved_ip", Family::kCabfBr, kBr, "BRs: 7.1.4.2.1", "2012-07-01", "",
      "No alternative iPAddress lies in a block of IANA's special-purpose registries."},
     withExtension<isSubscriber, oid::kSubjectAltName>,
     onValue<velt::inspect::AltNames, oid::kSubjectAltName, sanReservedAddresses>},
    {{"e_eku_critical", Family::kCabfBr, kBr, "BRs: 7.1.2.7.6", "2023-09-15", "",
      "A subscriber certificate's extended key usage is not critical."},
     withExtension<isSubscriber, oid::kExtKeyUsage>, criticality<oid::kExtKeyUsage, false>},
    {{"e_sub_cert_basic_constraints_not_critical", Family::kCabfBr, kBr, "CA/Browser Forum BRs: 7.1.2.7.6",
      "2023-09-15", "", "A subscriber certificate's basicConstraints, when present, is critical."},
     withExtension<isSubscriber, oid::kBasicConstraints>, criticality<oid::kBasicConstraints, true>},
    {{"w_ext_subject_key_identifier_not_recommended_subscriber", Family::kCabfBr, kBr,
      "BRs v2: 7.1.2.7.6", "2023-09-15", "", "A subscriber certificate should carry no subject key identifier."},
     isSubscriber, extensionPresence<oid::kSubjectKeyIdentifier, false>},
    {{"e_sub_cert_eku_check", Family::kCabfBr, kBr, "BRs: 7.1.2.7.10 Subscriber Certificate Extended Key Usage",
      "2023-09-15", "",
      "A subscriber's extended key usage has serverAuth, and not anyExtendedKeyUsage, codeSigning, "
      "emailProtection, timeStamping or OCSPSigning."},
     withExtension<isSubscriber, oid::kExtKeyUsage>, onValue<ExtendedKeyUsage, oid::kExtKeyUsage, ekuProfile>},
    {{"e_sub_cert_eku_server_auth_client_auth_missing", Family::kCabfBr, kBr, "BRs: 7.1.2.3", "2012-07-01",
      "2023-09-15", "A subscriber's extended key usage has serverAuth, clientAuth or both."},
     withExtension<isSubscriber, oid::kExtKeyUsage>, onValue<ExtendedKeyUsage, oid::kExtKeyUsage, serverOrClient>},
    {{"w_sub_cert_eku_extra_values", Family::kCabfBr, kBr, "BRs: 7.1.2.3", "2012-07-01", "2023-09-15",
      "A subscriber's extended key usage should hold only serverAuth, clientAuth and emailProtection."},
     withExtension<isSubscriber, oid::kExtKeyUsage>, onValue<ExtendedKeyUsage, oid::kExtKeyUsage, ekuExtraValues>},
    {{"e_sub_cert_aia_does_not_contain_ocsp_url", Family::kCabfBr, kBr, "BRs: 7.1.2.3", "2012-07-01",
      "2023-09-15", "A subscriber's authority information access gives an OCSP responder's HTTP URL."},
     withExtension<isSubscriber, oid::kAuthorityInfoAccess>,
     onValue<InformationAccess, oid::kAuthorityInfoAccess, accessWithHttp<oid::kOcsp>>},
    {{"w_sub_cert_aia_does_not_contain_issuing_ca_url", Family::kCabfBr, kBr, "BRs: 7.1.2.3", "2012-07-01",
      "", "A subscriber's authority information access should give the issuing CA's HTTP URL."},
     withExtension<isSubscriber, oid::kAuthorityInfoAccess>,
     onValue<InformationAccess, oid::kAuthorityInfoAccess, accessWithHttp<oid::kCaIssuers>>},
    {{"w_sub_ca_aia_does_not_contain_issuing_ca_url", Family::kCabfBr, kBr, "BRs: 7.1.2.2", "2012-07-01",
      "2023-09-15", "A subordinate CA's authority information access should give its issuer's HTTP URL."},
     withExtension<isSubCa, oid::kAuthorityInfoAccess>,
     onValue<InformationAccess, oid::kAuthorityInfoAccess, accessWithHttp<oid::kCaIssuers>>},
    {{"e_aia_ocsp_must_have_http_only", Family::kCabfBr, kBr, "BRs: 7.1.2.7.7", "2023-09-15", "",
      "Each OCSP access location of a subscriber certificate is an HTTP URL."},
     withExtension<isSubscriber, oid::kAuthorityInfoAccess>,
     onValue<InformationAccess, oid::kAuthorityInfoAccess, accessHttpOnly<oid::kOcsp>>},
    {{"e_aia_ca_issuers_must_have_http_only", Family::kCabfBr, kBr, "BRs: 7.1.2.7.7", "2023-09-15", "",
      "Each caIssuers access location of a subscriber certificate is an HTTP URL."},
     withExtension<isSubscriber, oid::kAuthorityInfoAccess>,
     onValue<InformationAccess, oid::kAuthorityInfoAccess, accessHttpOnly<oid::kCaIssuers>>},
    {{"e_aia_must_contain_permitted_access_method", Family::kCabfBr, kBr, "BRs: 7.1.2.7.7", "2023-09-15", "",
      "A subscriber's authority information access holds only OCSP and caIssuers methods, each at a URI."},
     withExtension<isSubscriber, oid::kAuthorityInfoAccess>,
     onValue<InformationAccess, oid::kAuthorityInfoAccess, permittedMethods>},
    {{"e_ca_aia_non_http_url", Family::kCabfBr, kBr,
      "CABF BRs section 7.1.2.10.3 (CA Certificate Authority Information Access)", "2023-09-15", "",
      "Each access location of a CA certificate's authority information access is an HTTP URL."},
     withExtension<isCa, oid::kAuthorityInfoAccess>,
     onValue<InformationAccess, oid::kAuthorityInfoAccess, accessHttpOnly<kEveryMethod>>},
    {{"e_sub_cert_crl_distribution_points_does_not_contain_url", Family::kCabfBr, kBr, "BRs: 7.1.2.3",
      "2012-07-01", "", "A subscriber's CRL distribution points give an HTTP URL."},
     withExtension<isSubscriber, oid::kCrlDistributionPoints>,
     onValue<DistributionPoints, oid::kCrlDistributionPoints, pointsWithUrl>},
    {{"e_sub_ca_crl_distribution_points_does_not_contain_url", Family::kCabfBr, kBr, "BRs: 7.1.2.2",
      "2012-07-01", "", "A subordinate CA's CRL distribution points give an HTTP URL."},
     withExtension<isSubCa, oid::kCrlDistributionPoints>,
     onValue<DistributionPoints, oid::kCrlDistributionPoints, pointsWithUrl>},
    {{"e_crl_distrib_points_not_http", Family::kCabfBr, kBr, "CABF BRs §7.1.2.11.2", "2023-09-15", "",
      "Each full name of a CRL distribution point is an HTTP URL."},
     withExtension<always, oid::kCrlDistributionPoints>,
     onValue<DistributionPoints, oid::kCrlDistributionPoints, pointsHttpOnly>},
    {{"e_crlissuer_must_not_be_present_in_cdp", Family::kCabfBr, kBr, "BR Section 7.1.2.11.2", "2023-09-15",
      "", "No CRL distribution point names a cRLIssuer."},
     withExtension<always, oid::kCrlDistributionPoints>,
     onValue<DistributionPoints, oid::kCrlDistributionPoints, noCrlIssuer>},
    {{"n_sub_ca_eku_missing", Family::kCabfBr, kBr, "BRs: 7.1.5", "2012-07-01", "",
      "A subordinate CA without extended key usage is not technically constrained."},
     isSubCa, extensionPresence<oid::kExtKeyUsage, true>},
    {{"e_policy_qualifiers_other_than_cps_not_permitted", Family::kCabfBr, kBr, "BRs: 7.1.2.7.9",
      "2023-09-15", "", "A subscriber's policies carry no qualifier but a CPS pointer."},
     withExtension<isSubscriber, oid::kCertificatePolicies>,
     onValue<CertificatePolicies, oid::kCertificatePolicies, onlyCpsQualifiers>},
    {{"e_ocsp_id_pkix_ocsp_nocheck_ext_not_included_server_auth", Family::kCabfBr, kBr, "BRs: 4.9.9",
      "2012-07-01", "", "An OCSP responder's certificate carries id-pkix-ocsp-nocheck."},
     ocspResponder, extensionPresence<oid::kOcspNoCheck, true>},
    {{"e_ocsp_cert_cdp_forbidden", Family::kCabfBr, kBr, "CABF TLS BRs §7.1.2.8.2 OCSP Responder Extensions",
      "2023-09-15", "", "An OCSP responder's certificate has no CRL distribution points."},
     ocspResponder, extensionPresence<oid::kCrlDistributionPoints, false>},
    {{"e_ocsp_cert_cp_forbidden", Family::kCabfBr, kBr, "CABF TLS BRs §7.1.2.8.2 OCSP Responder Extensions",
      "2023-09-15", "", "An OCSP responder's certificate has no certificate policies."},
     ocspResponder, extensionPresence<oid::kCertificatePolicies, false>},
};

}  // namespace

// Hands out the table under a name of its own, since kLints is local to this source file and the
// CA lints have an array of the same name.
LintTable cabfBrExtensionLints() { return tableOf(kLints); }

}  // namespace velt::lint
