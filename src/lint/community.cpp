// The community's lints: checks found useful on certificates in the field
// beyond what a requirement says in so many words: DNS names' shapes,
// names' whitespace and encodings, RSA keys that did not decode or whose
// primes lie close.
#include <algorithm>

#include "lint/lint_unit.h"

namespace velt::lint {
namespace {

using velt::inspect::AltNames;
using velt::inspect::Attribute;
using velt::inspect::GeneralName;
using velt::inspect::Name;

// Compares the whole string, so "*" and "*." match while "*.com", which has a label to its right,
// does not.
bool bareWildcard(std::string_view n) { return n == "*" || n == "*."; }
// Searches the view's full length, so a NUL is found wherever it stands instead of ending the text
// as it would in a C string.
bool hasNul(std::string_view n) { return n.find('\0') != std::string_view::npos; }
bool startsWithPeriod(std::string_view n) { return !n.empty() && n[0] == '.'; }
bool wildcardLater(std::string_view n) {
  const size_t dot = n.find('.');
  return dot != std::string_view::npos && n.find('*', dot) != std::string_view::npos;
}
bool redacted(std::string_view n) {
  size_t start = 0;
  for (;;) {
    const size_t dot = n.find('.', start);
    if (n.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start) == "?") return true;
    if (dot == std::string_view::npos) return false;
    // After a trailing dot start equals n.size(), which find and substr still accept: the last
    // label is then empty and the next pass ends the loop.
    start = dot + 1;
  }
}
// These texts are named arrays because a string literal cannot be a template argument, and
// dnsNames takes its message as one.
constexpr char kBareWildcard[] = "a wildcard with nothing to its right";
constexpr char kNul[] = "a NUL character";
constexpr char kPeriod[] = "begins with a dot";
constexpr char kWildcardLater[] = "a wildcard beyond the first label";
constexpr char kRedacted[] = "a redacted label";

// Fails at the first dNSName of the extension Oid for which Bad holds.
template <const std::string_view& Oid, bool (*Bad)(std::string_view), const char* Why>
Finding dnsNames(const Subject& s) {
  // Dereferenced without a test, so the extension has to be there. The table puts present<Oid>
  // with the same Oid before each use of this check; a new row needs the same pairing.
  const Extension& e = *s.find(Oid);
  const auto* names = std::get_if<AltNames>(&e.value);
  // The value holds some other alternative than AltNames, so there are no names to walk and the
  // result is neither a pass nor a failure of the name's shape.
  if (!names) return unreadable(s, e);
  for (size_t i = 0; i < names->names.size(); ++i) {
    const GeneralName& n = names->names[i];
    // Names of other kinds are skipped but still counted by i, so the reported index is the
    // position among all the GeneralNames, not among the dNSNames.
    if (n.kind == GeneralName::Kind::kDnsName && Bad(n.text))
      return failure(Why, s.path(e, ".extnValue[" + std::to_string(i) + "].dNSName"));
  }
  return pass();
}

// Changes A to Z alone and leaves other bytes as they are, so the result does not depend on the
// locale.
std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Sorts the lowered names and compares neighbours, which avoids testing each pair. For "A.com",
// "b.com", "a.com" the sorted list is (a.com, 0), (a.com, 2), (b.com, 1); the first two match and
// the path names index 2, the later one.
Finding duplicateDnsNames(const Subject& s) {
  const Extension& e = *s.find(oid::kSubjectAltName);
  const auto* names = std::get_if<AltNames>(&e.value);
  if (!names) return unreadable(s, e);
  // The original index travels with the name, since sorting loses the order that the path has to
  // report.
  std::vector<std::pair<std::string, size_t>> seen;
  for (size_t i = 0; i < names->names.size(); ++i)
    if (names->names[i].kind == GeneralName::Kind::kDnsName) seen.emplace_back(lowered(names->names[i].text), i);
  std::sort(seen.begin(), seen.end());
  // Starts at 1 because each step looks back at k - 1; with no dNSName or a single one the loop
  // does not run and the check passes.
  for (size_t k = 1; k < seen.size(); ++k)
    if (seen[k].first == seen[k - 1].first)
      return failure("\"" + seen[k].first + "\" appears twice",
                     s.path(e, ".extnValue[" + std::to_string(std::max(seen[k].second, seen[k - 1].second)) + "]"));
  return pass();
}

constexpr const char* kKeyPath = "tbsCertificate.subjectPublicKeyInfo.subjectPublicKey";

// Goes by the algorithm identifier and not by the decoded key, so that rsaKeyPresent still runs on
// a key that names rsaEncryption but has no decoded RSA value.
bool rsaAlgorithm(const Subject& s) { return s.cert.subjectPublicKeyInfo.algorithm.oid == oid::kRsaEncryption; }
bool rsaDecoded(const Subject& s) { return s.cert.subjectPublicKeyInfo.rsa.has_value(); }

Finding rsaKeyPresent(const Subject& s) {
  if (!s.cert.subjectPublicKeyInfo.rsa) return failure("the key does not hold an RSAPublicKey", kKeyPath);
  return pass();
}

// Reads the optional key without a test, relying on rsaDecoded as its condition in the table.
Finding exponentPositive(const Subject& s) {
  if (s.cert.subjectPublicKeyInfo.rsa->exponent < 0) return failure("a negative RSA public exponent", kKeyPath);
  return pass();
}

// Compares the two instants in seconds; equal ones pass, as the validity then still does not run
// backwards.
Finding validityPositive(const Subject& s) {
  if (s.cert.notAfter.unixSeconds < s.cert.notBefore.unixSeconds)
    return failure("notAfter is before notBefore", "tbsCertificate.validity");
  return pass();
}

// The addresses of these two arrays identify the field, and their text goes into the paths. Both
// have static storage, so they can also serve as template arguments.
constexpr char kSubjectField[] = "subject";
constexpr char kIssuerField[] = "issuer";

// Compares pointers, not text: pass kSubjectField or kIssuerField themselves. Another array that
// spells "issuer" would select the subject.
const Name& nameOf(const Subject& s, const char* field) {
  return field == kIssuerField ? s.cert.issuer : s.cert.subject;
}

// Calls visit(attribute, path) on each attribute of the name, stopping at
// the first finding that is not a pass.
template <typename Visit>
Finding eachAttribute(const Subject& s, const char* field, Visit visit) {
  // The qualified name reaches the four-argument function of velt::lint instead of this wrapper of
  // the same name.
  return velt::lint::eachAttribute(nameOf(s, field), field, "", visit);
}

bool letterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// "&name;", "&#123;" or "&#x1f;".
bool hasCharacterReference(const std::string& text) {
  // Each '&' is tried as a start, and a failed try resumes just after it, so "&&amp;" is still
  // found at its second '&'.
  for (size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1)) {
    size_t i = at + 1;
    if (i < text.size() && text[i] == '#') ++i;
    // Set after the optional '#', so that "&;" and "&#;", which have nothing between the marks, do
    // not count.
    const size_t start = i;
    while (i < text.size() && letterOrDigit(text[i])) ++i;
    // The run must end right at a ';'. In "AT&T Inc" it stops at the space and fails. The name is
    // not looked up in a list of known entities, so "R&D;" counts as well.
    if (i > start && i < text.size() && text[i] == ';') return true;
  }
  return false;
}

Finding htmlEntities(const Subject& s) {
  return eachAttribute(s, kSubjectField, [](const Attribute& a, const AttributePath& path) {
    return a.value && hasCharacterReference(*a.value) ? failure("an HTML character reference", path) : pass();
  });
}

bool subjectHasCountry(const Subject& s) { return hasAttribute(s.cert.subject, oid::kCountryName); }

Finding countryUppercase(const Subject& s) {
  return eachAttribute(s, kSubjectField, [](const Attribute& a, const AttributePath& path) {
    // The walk covers the whole subject, so attributes of other types pass here, as does a country
    // without a value to test.
    if (a.oid != oid::kCountryName || !a.value) return pass();
    // Digits, spaces and bytes beyond ASCII fail along with small letters; "Us" fails at its
    // second character.
    for (char c : *a.value)
      if (c < 'A' || c > 'Z') return failure("\"" + *a.value + "\" is not in capital letters", path);
    return pass();
  });
}

// U+00C2 or U+00C3 followed by U+0080 to U+00BF: the two octets of a UTF-8
// letter each taken for a Latin-1 character and encoded again.
bool looksDoublyEncoded(const std::string& t) {
  // Written as i + 3 < size because size() - 3 would wrap around for a shorter text. Trace: "é" is
  // C3 A9; taken as Latin-1 and encoded again it becomes C3 83 C2 A9, which matches at i = 0. The
  // correct two octets alone are too short to enter the loop.
  for (size_t i = 0; i + 3 < t.size(); ++i)
    if (t[i] == '\xC3' && (t[i + 1] == '\x82' || t[i + 1] == '\x83') && t[i + 2] == '\xC2' &&
        static_cast<unsigned char>(t[i + 3]) >= 0x80 && static_cast<unsigned char>(t[i + 3]) <= 0xBF)
      return true;
  return false;
}

Finding latin1Mixup(const Subject& s) {
  return eachAttribute(s, kSubjectField, [](const Attribute& a, const AttributePath& path) {
    return a.value && looksDoublyEncoded(*a.value) ? failure("UTF-8 read as Latin-1 and encoded again", path)
                                                  : pass();
  });
}

// Field stays the array's own address as a template argument, which nameOf needs to tell issuer
// from subject.
template <const char* Field>
Finding multiValued(const Subject& s) {
  const auto& rdns = nameOf(s, Field).rdns;
  // Stops at the first set with several attributes. For a subject of C, then O together with OU,
  // it reports 2 attributes at tbsCertificate.subject.rdnSequence[1].
  for (size_t i = 0; i < rdns.size(); ++i)
    if (rdns[i].size() > 1)
      return failure("a RelativeDistinguishedName of " + std::to_string(rdns[i].size()) + " attributes",
                     "tbsCertificate." + std::string(Field) + ".rdnSequence[" + std::to_string(i) + "]");
  return pass();
}

// The six ASCII whitespace characters, tested without the locale; a no-break space (U+00A0) is not
// among them.
bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

template <const char* Field, bool Leading>
Finding whitespace(const Subject& s) {
  return eachAttribute(s, Field, [](const Attribute& a, const AttributePath& path) {
    // front() and back() are undefined on an empty string, so it has to be turned away before
    // them. A value of one space fails both the leading and the trailing check.
    if (!a.value || a.value->empty()) return pass();
    const char c = Leading ? a.value->front() : a.value->back();
    return space(c) ? failure(Leading ? "begins with whitespace" : "ends with whitespace", path) : pass();
  });
}

// The steps of Fermat's method tried from the modulus's square root: keys
// whose primes share their upper half or so fall within them.
constexpr int kFermatRounds = 100;

// The condition that lets fermatFactorable dereference the decoded key.
bool rsaKey(const Subject& s) { return s.cert.subjectPublicKeyInfo.rsa.has_value(); }

// RSA primes too close together: Fermat's method finds them in a few steps.
Finding fermatFactorable(const Subject& s) {
  // Without the arithmetic helper nothing was tested, so the result is not applicable instead of a
  // pass.
  if (!s.signatures) return notApplicable("no arithmetic check was given");
  // Fermat's method seeks a modulus of the form a² - b², raising a from the square root. For 5959
  // it tries 78, 79 and 80; 80² - 5959 = 441 = 21², which gives 59 and 101. The closer the primes,
  // the fewer the steps.
  switch (s.signatures->fermatFactors(s.cert.subjectPublicKeyInfo.rsa->modulus, kFermatRounds)) {
    case KeyAnswer::kYes:
      return failure("Fermat's method factors the modulus within " + std::to_string(kFermatRounds) + " steps",
                     "tbsCertificate.subjectPublicKeyInfo.subjectPublicKey");
    case KeyAnswer::kNo: return pass();
    case KeyAnswer::kUnknown: break;
  }
  // Reached from kUnknown by the break above: an undecided answer must not read as a pass.
  return notApplicable("the arithmetic check could not tell (a modulus out of its range)");
}

// A row gives the description, then the condition, then the check. Checks that dereference an
// extension or the RSA key depend on the condition beside them; those with nullptr cope with
// absent values themselves. Keep the pair together when adding or moving a row.
const Lint kLints[] = {
    {{"e_rsa_fermat_factorization", Family::kCommunity, "Community", "Pierre de Fermat", "0000-01-01", "",
      "An RSA modulus's primes are not so close that Fermat's method factors it."},
     rsaKey, fermatFactorable},
    {{"e_san_bare_wildcard", Family::kCommunity, "Community", "awslabs certlint", "0000-01-01", "",
      "A subject alternative dNSName is not a wildcard alone: \"*\" has labels to its right."},
     present<oid::kSubjectAltName>, dnsNames<oid::kSubjectAltName, bareWildcard, kBareWildcard>},
    {{"e_ian_bare_wildcard", Family::kCommunity, "Community", "awslabs certlint", "0000-01-01", "",
      "An issuer alternative dNSName is not a wildcard alone: \"*\" has labels to its right."},
     present<oid::kIssuerAltName>, dnsNames<oid::kIssuerAltName, bareWildcard, kBareWildcard>},
    {{"e_san_dns_name_includes_null_char", Family::kCommunity, "Community", "awslabs certlint", "0000-01-01", "",
      "No subject alternative dNSName holds a NUL character."},
     present<oid::kSubjectAltName>, dnsNames<oid::kSubjectAltName, hasNul, kNul>},
    {{"e_ian_dns_name_includes_null_char", Family::kCommunity, "Community", "awslabs certlint", "0000-01-01", "",
      "No issuer alternative dNSName holds a NUL character."},
     present<oid::kIssuerAltName>, dnsNames<oid::kIssuerAltName, hasNul, kNul>},
    {{"e_san_dns_name_starts_with_period", Family::kCommunity, "Community", "awslabs certlint", "0000-01-01", "",
      "No subject alternative dNSName begins with a dot."},
     present<oid::kSubjectAltName>, dnsNames<oid::kSubjectAltName, startsWithPeriod, kPeriod>},
    {{"e_ian_dns_name_starts_with_period", Family::kCommunity, "Community", "awslabs certlint", "0000-01-01", "",
      "No issuer alternative dNSName begins with a dot."},
     present<oid::kIssuerAltName>, dnsNames<oid::kIssuerAltName, startsWithPeriod, kPeriod>},
    {{"e_san_wildcard_not_first", Family::kCommunity, "Community", "awslabs certlint", "0000-01-01", "",
      "A wildcard in a subject alternative dNSName stands in its first label only."},
     present<oid::kSubjectAltName>, dnsNames<oid::kSubjectAltName, wildcardLater, kWildcardLater>},
    {{"e_ian_wildcard_not_first", Family::kCommunity, "Community", "awslabs certlint", "0000-01-01", "",
      "A wildcard in an issuer alternative dNSName stands in its first label only."},
     present<oid::kIssuerAltName>, dnsNames<oid::kIssuerAltName, wildcardLater, kWildcardLater>},
    {{"n_contains_redacted_dnsname", Family::kCommunity, "Community", "IETF Draft: https://tools.ietf.org/id/draft-strad-trans-redaction-00.html", "0000-01-01", "",
      "A subject alternative dNSName with a \"?\" label is a redacted precertificate name."},
     present<oid::kSubjectAltName>, dnsNames<oid::kSubjectAltName, redacted, kRedacted>},
    {{"n_san_dns_name_duplicate", Family::kCommunity, "Community", "awslabs certlint", "0000-01-01", "",
      "A dNSName appears once among the subject alternative names (letter case aside)."},
     present<oid::kSubjectAltName>, duplicateDnsNames},
    {{"e_rsa_no_public_key", Family::kCommunity, "Community", "awslabs certlint", "0000-01-01", "",
      "An rsaEncryption key's BIT STRING holds an RSAPublicKey."},
     rsaAlgorithm, rsaKeyPresent},
    {{"e_rsa_exp_negative", Family::kCommunity, "Community", "awslabs certlint", "0000-01-01", "",
      "An RSA public exponent is positive."},
     rsaDecoded, exponentPositive},
    {{"e_validity_time_not_positive", Family::kCommunity, "Community", "lint.AWSLabs certlint", "0000-01-01", "",
      "notAfter is not before notBefore."},
     nullptr, validityPositive},
    {{"e_subj_contains_html_entities", Family::kCommunity, "Community", "", "0000-01-01", "",
      "No subject value holds an HTML character reference such as &amp;."},
     nullptr, htmlEntities},
    {{"e_subj_country_not_uppercase", Family::kCommunity, "Community", "ISO 3166-2:2020(E) section 5.1", "0000-01-01", "",
      "A countryName is two capital letters A to Z."},
     subjectHasCountry, countryUppercase},
    {{"e_utf8_latin1_mixup", Family::kCommunity, "Community", "See https://en.wikipedia.org/wiki/ISO/IEC_8859-1", "0000-01-01", "",
      "No subject value shows UTF-8 read as Latin-1 (\"Ã©\" for \"é\")."},
     nullptr, latin1Mixup},
    {{"n_multiple_subject_rdn", Family::kCommunity, "Community", "lint.AWSLabs certlint", "0000-01-01", "",
      "Each RelativeDistinguishedName of the subject holds one attribute (several are unusual)."},
     nullptr, multiValued<kSubjectField>},
    {{"w_multiple_issuer_rdn", Family::kCommunity, "Community", "awslabs certlint", "0000-01-01", "",
      "Each RelativeDistinguishedName of the issuer should hold one attribute."},
     nullptr, multiValued<kIssuerField>},
    {{"w_subject_dn_leading_whitespace", Family::kCommunity, "Community", "lint.AWSLabs certlint", "0000-01-01", "",
      "No subject value should begin with whitespace."},
     nullptr, whitespace<kSubjectField, true>},
    {{"w_subject_dn_trailing_whitespace", Family::kCommunity, "Community", "lint.AWSLabs certlint", "0000-01-01", "",
      "No subject value should end with whitespace."},
     nullptr, whitespace<kSubjectField, false>},
    {{"w_issuer_dn_leading_whitespace", Family::kCommunity, "Community", "lint.AWSLabs certlint", "0000-01-01", "",
      "No issuer value should begin with whitespace."},
     nullptr, whitespace<kIssuerField, true>},
    {{"w_issuer_dn_trailing_whitespace", Family::kCommunity, "Community", "lint.AWSLabs certlint", "0000-01-01", "",
      "No issuer value should end with whitespace."},
     nullptr, whitespace<kIssuerField, false>},
};

}  // namespace

// The rest of this unit sits in an unnamed namespace, so other units reach these checks through
// this table.
LintTable communityLints() { return tableOf(kLints); }

}  // namespace velt::lint
