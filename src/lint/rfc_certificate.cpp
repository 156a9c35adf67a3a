// RFC 5280 lints of the certificate's own fields (4.1): version, serial
// number, signature algorithms, issuer, validity, unique identifiers.
#include "lint/lint_unit.h"

namespace velt::lint {
namespace {

using velt::inspect::Algorithm;
using velt::inspect::RawParameters;
using velt::inspect::Time;

// 2050-01-01T00:00:00Z: from here on validity dates are GeneralizedTime.
constexpr int64_t kYear2050 = 2524608000;

// Serves twice: as the finding itself for the lint that forbids these fields, and as the
// applicability test for the lint on their version.
bool hasUniqueIdentifier(const Subject& s) {
  return s.cert.issuerUniqueId.has_value() || s.cert.subjectUniqueId.has_value();
}

// Names the issuer's field when both are present. The subject's path is the fallback, so call this
// only once hasUniqueIdentifier() holds.
std::string uniqueIdentifierPath(const Subject& s) {
  return s.cert.issuerUniqueId ? "tbsCertificate.issuerUniqueID" : "tbsCertificate.subjectUniqueID";
}

// The algorithm the to-be-signed part names (the outer one when the two are
// the same octets).
const Algorithm& tbsSignature(const Certificate& c) {
  // The reference points into the certificate and is valid only as long as it is.
  return c.innerSignatureAlgorithm ? *c.innerSignatureAlgorithm : c.signatureAlgorithm;
}

// PKCS #1 v1.5 signatures with RSA: md2, md5, sha1, sha256, sha384, sha512,
// sha224 (RFC 3279, 2.2.1; RFC 4055, 5).
bool isPkcs1Signature(const std::string& oid) {
  // RSASSA-PSS (1.2.840.113549.1.1.10) is not among them: its parameters are a structure, so the
  // NULL rule does not fit it.
  static const char* const kOids[] = {"1.2.840.113549.1.1.2", "1.2.840.113549.1.1.4",
                                      "1.2.840.113549.1.1.5", "1.2.840.113549.1.1.11",
                                      "1.2.840.113549.1.1.12", "1.2.840.113549.1.1.13",
                                      "1.2.840.113549.1.1.14"};
  for (const char* o : kOids)
    if (oid == o) return true;
  return false;
}

// True only for parameters kept raw whose octets are exactly 05 00, the DER form of NULL. Absent
// parameters, or ones held as another type, give a null pointer here and count as not NULL.
bool hasNullParameters(const Algorithm& a) {
  const auto* raw = std::get_if<RawParameters>(&a.parameters);
  return raw && raw->der.size() == 2 && raw->der[0] == 0x05 && raw->der[1] == 0x00;
}

Finding serialNotPositive(const Subject& s) {
  const std::string& hex = s.cert.serialNumber.hex;
  // The first hex digit holds the sign bit of the two's complement INTEGER. "80" is negative,
  // while "0080" is 128. Letters sort after '9' in ASCII, so a to f count as negative too, in
  // either case. An empty text gets the same finding.
  if (hex.empty() || hex[0] >= '8') return failure("the serial number is negative", "tbsCertificate.serialNumber");
  // The sign has been settled above, so only a text made up of zeros is left to refuse.
  if (hex.find_first_not_of('0') == std::string::npos)
    return failure("the serial number is zero", "tbsCertificate.serialNumber");
  return pass();
}

Finding serialTooLong(const Subject& s) {
  // Two hex digits make an octet, and a leading 00 that keeps the number positive counts as well:
  // 00 before 20 octets makes 21, which fails.
  const size_t octets = s.cert.serialNumber.hex.size() / 2;
  if (octets > 20)
    return failure("the serial number has " + std::to_string(octets) + " octets",
                   "tbsCertificate.serialNumber");
  return pass();
}

Finding containsUniqueIdentifier(const Subject& s) {
  if (hasUniqueIdentifier(s))
    return failure("a conforming CA does not write unique identifiers", uniqueIdentifierPath(s));
  return pass();
}

Finding uniqueIdentifierVersion(const Subject& s) {
  // The applicability test has already established that an identifier is present, so the path
  // names a field that exists.
  if (s.cert.version < 2)
    return failure("unique identifiers in a version " + std::to_string(s.cert.version) +
                       " certificate",
                   uniqueIdentifierPath(s));
  return pass();
}

// Without extensions the version and duplicate lints report NA rather than a pass.
bool hasExtensions(const Subject& s) { return !s.cert.extensions.empty(); }

Finding extensionsVersion(const Subject& s) {
  // Version 2 fails here as well, although it may carry unique identifiers.
  if (s.cert.version != 3)
    return failure("extensions in a version " + std::to_string(s.cert.version) + " certificate",
                   "tbsCertificate.version");
  return pass();
}

Finding signatureAlgorithmsDiffer(const Subject& s) {
  // The inner algorithm is held only when it differs from the outer one, so its presence is the
  // finding. The message can show the same OID twice, when the parameters alone differ.
  if (s.cert.innerSignatureAlgorithm)
    return failure("signatureAlgorithm (" + s.cert.signatureAlgorithm.oid +
                       ") is not the same as the to-be-signed part's signature (" +
                       s.cert.innerSignatureAlgorithm->oid + ")",
                   "signatureAlgorithm");
  return pass();
}

Finding issuerEmpty(const Subject& s) {
  if (s.cert.issuer.rdns.empty()) return failure("the issuer is an empty name", "tbsCertificate.issuer");
  return pass();
}

Finding timeFormatBefore2050(const Subject& s) {
  // Holds references to the certificate's times, not copies. The order matters: when both dates
  // are wrong, notBefore is the one reported.
  const struct {
    const Time& time;
    const char* path;
  } times[] = {{s.cert.notBefore, "tbsCertificate.validity.notBefore"},
               {s.cert.notAfter, "tbsCertificate.validity.notAfter"}};
  for (const auto& t : times)
    if (t.time.generalized && t.time.unixSeconds < kYear2050)
      return failure("a date before 2050 as GeneralizedTime: it is UTCTime", t.path);
  return pass();
}

// One such date is enough for the lint to apply, so each check must itself skip a date written in
// the other form.
bool hasGeneralizedTime(const Subject& s) {
  return s.cert.notBefore.generalized || s.cert.notAfter.generalized;
}

Finding generalizedTimeFraction(const Subject& s) {
  // Tests the form as well as the fraction, since the lint also runs when only the other date is
  // GeneralizedTime.
  if (s.cert.notBefore.generalized && !s.cert.notBefore.fraction.empty())
    return failure("notBefore has fractional seconds", "tbsCertificate.validity.notBefore");
  if (s.cert.notAfter.generalized && !s.cert.notAfter.fraction.empty())
    return failure("notAfter has fractional seconds", "tbsCertificate.validity.notAfter");
  return pass();
}

// Not the opposite of hasGeneralizedTime(): a certificate with one date in each form satisfies
// both.
bool hasUtcTime(const Subject& s) {
  return !s.cert.notBefore.generalized || !s.cert.notAfter.generalized;
}

// The validity's two times with their paths, for the checks of their
// written form.
struct ValidityTime {
  const velt::inspect::Time& time;
  const char* path;
};
// Runs check(time, path) on notBefore, then notAfter, and returns the first finding that is not a
// pass. A fault in notAfter therefore stays unreported while notBefore has one.
template <typename Check>
Finding eachValidityTime(const Subject& s, Check check) {
  const ValidityTime times[] = {{s.cert.notBefore, "tbsCertificate.validity.notBefore"},
                                {s.cert.notAfter, "tbsCertificate.validity.notAfter"}};
  for (const ValidityTime& t : times) {
    Finding f = check(t.time, t.path);
    if (f.result != Result::kPass) return f;
  }
  return pass();
}

// The digits a time text begins with: 10 for a UTCTime without seconds,
// 12 with them; 12 for a GeneralizedTime without, 14 with.
size_t leadingDigits(const std::string& text) {
  // Counting stops at a fraction, an offset or the "Z", so "20300101000000.5Z" has 14 digits and
  // its fraction cannot pass for seconds.
  size_t n = 0;
  while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
  return n;
}

// The form is a template argument, so each instance is a plain function that can stand in the
// table, and the lambda needs no capture. A date in the other form passes.
template <bool Generalized>
Finding timeHasSeconds(const Subject& s) {
  return eachValidityTime(s, [](const velt::inspect::Time& t, const char* path) {
    if (t.generalized != Generalized) return pass();
    // "3001010000Z" has 10 digits as a UTCTime and fails, while "300101000000Z" has 12 and passes.
    // The same 12 digits would fall short in a GeneralizedTime, whose year takes four digits.
    if (leadingDigits(t.text) < (Generalized ? 14u : 12u))
      return failure("\"" + t.text + "\" has no seconds", path);
    return pass();
  });
}

// A time in Zulu ends in "Z"; an offset (+hhmm, -hhmm) or, for a
// GeneralizedTime, nothing at all (local time) is not Zulu.
template <bool Generalized>
Finding timeInZulu(const Subject& s) {
  return eachValidityTime(s, [](const velt::inspect::Time& t, const char* path) {
    if (t.generalized != Generalized) return pass();
    // The written form decides, not the instant: "300101000000+0000" fails although it names the
    // same time as "300101000000Z".
    if (t.text.empty() || t.text.back() != 'Z')
      return failure("\"" + t.text + "\" is not in Zulu time", path);
    return pass();
  });
}

// Keeps the NULL rule to the algorithms it is written for; a certificate signed with ECDSA, for
// instance, is NA. It looks at the same algorithm as the check, the signed part's.
bool signsWithPkcs1(const Subject& s) { return isPkcs1Signature(tbsSignature(s.cert).oid); }

Finding tbsSignatureParametersNull(const Subject& s) {
  if (!hasNullParameters(tbsSignature(s.cert)))
    return failure("the parameters of " + tbsSignature(s.cert).oid + " are not NULL",
                   "tbsCertificate.signature.parameters");
  return pass();
}

Finding duplicateExtension(const Subject& s) {
  // Compares addresses: find() must return the first extension with the OID, as a pointer into
  // this same container. For OIDs A, B, A the third entry finds the first and is reported. The
  // loop variable has to stay a reference, since a copy would differ from what find() returns
  // every time.
  for (const Extension& e : s.cert.extensions)
    if (s.find(e.oid) != &e) return failure("a second " + e.oid + " extension", s.path(e));
  return pass();
}

// Each row gives the description with its effective and ineffective dates, then the applicability
// test (null for none), then the check. Rows may stand in any order, because the registry sorts by
// name. The "e_" prefix is part of the behaviour: it keeps a failure an error.
const Lint kLints[] = {
    {{"e_serial_number_not_positive", Family::kRfc, "RFC5280", "RFC 5280: 4.1.2.2", "2002-04-01", "",
      "The serial number is a positive integer: neither negative nor zero."},
     nullptr, serialNotPositive},
    {{"e_serial_number_longer_than_20_octets", Family::kRfc, "RFC5280", "RFC 5280: 4.1.2.2",
      "2002-04-01", "", "The serial number's content octets number 20 at most."},
     nullptr, serialTooLong},
    {{"e_cert_contains_unique_identifier", Family::kRfc, "RFC5280", "RFC 5280: 4.1.2.8",
      "2008-05-01", "", "A CA issuing under this profile writes no issuer or subject unique identifier."},
     nullptr, containsUniqueIdentifier},
    {{"e_cert_unique_identifier_version_not_2_or_3", Family::kRfc, "RFC5280", "RFC 5280: 4.1.2.8",
      "2008-05-01", "", "Unique identifiers appear only in version 2 or 3 certificates."},
     hasUniqueIdentifier, uniqueIdentifierVersion},
    {{"e_cert_extensions_version_not_3", Family::kRfc, "RFC5280", "RFC 5280: 4.1.2.9", "1999-01-01",
      "", "A certificate with extensions is a version 3 certificate."},
     hasExtensions, extensionsVersion},
    {{"e_cert_sig_alg_not_match_tbs_sig_alg", Family::kRfc, "RFC5280", "RFC 5280, Section 4.1.1.2",
      "2008-05-01", "",
      "The outer signatureAlgorithm is the same algorithm identifier as the signature field inside "
      "the signed part."},
     nullptr, signatureAlgorithmsDiffer},
    {{"e_issuer_field_empty", Family::kRfc, "RFC5280", "RFC 5280: 4.1.2.4", "1999-01-01", "",
      "The issuer is a non-empty distinguished name."},
     nullptr, issuerEmpty},
    {{"e_wrong_time_format_pre2050", Family::kRfc, "RFC5280", "RFC 5280: 4.1.2.5", "1999-01-01", "",
      "Validity dates up to the end of 2049 are written as UTCTime, not GeneralizedTime."},
     nullptr, timeFormatBefore2050},
    {{"e_generalized_time_includes_fraction_seconds", Family::kRfc, "RFC5280",
      "RFC 5280: 4.1.2.5.2", "1999-01-01", "",
      "A validity date written as GeneralizedTime has no fractional seconds."},
     hasGeneralizedTime, generalizedTimeFraction},
    {{"e_generalized_time_does_not_include_seconds", Family::kRfc, "RFC5280", "RFC 5280: 4.1.2.5.2",
      "1999-01-01", "", "A validity date written as GeneralizedTime includes its seconds."},
     hasGeneralizedTime, timeHasSeconds<true>},
    {{"e_generalized_time_not_in_zulu", Family::kRfc, "RFC5280", "RFC 5280: 4.1.2.5.2", "1999-01-01",
      "", "A validity date written as GeneralizedTime is in Zulu time: it ends in \"Z\"."},
     hasGeneralizedTime, timeInZulu<true>},
    {{"e_utc_time_does_not_include_seconds", Family::kRfc, "RFC5280", "RFC 5280: 4.1.2.5.1",
      "1999-01-01", "", "A validity date written as UTCTime includes its seconds."},
     hasUtcTime, timeHasSeconds<false>},
    {{"e_utc_time_not_in_zulu", Family::kRfc, "RFC5280", "RFC 5280: 4.1.2.5.1", "1999-01-01", "",
      "A validity date written as UTCTime is in Zulu time: it ends in \"Z\"."},
     hasUtcTime, timeInZulu<false>},
    {{"e_tbs_signature_rsa_encryption_parameter_not_null", Family::kRfc, "RFC5280",
      "RFC 4055, Section 5", "2008-05-01", "",
      "An RSA PKCS #1 v1.5 signature algorithm in the signed part has NULL parameters."},
     signsWithPkcs1, tbsSignatureParametersNull},
    {{"e_ext_duplicate_extension", Family::kRfc, "RFC5280", "RFC 5280: 4.2", "1999-01-01", "",
      "No extension type appears twice in a certificate."},
     hasExtensions, duplicateExtension},
};

}  // namespace

// The registry keeps pointers to these rows, so the table must stay in static storage and not be
// built inside this function.
LintTable rfcCertificateLints() { return tableOf(kLints); }

}  // namespace velt::lint
