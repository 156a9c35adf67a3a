// Lints of internationalised text: a dNSName's A-labels decode to Unicode
// (RFC 3490, RFC 3492) in normalisation form C (RFC 8399, after RFC 5891),
// and an explicitText in UTF8String or BMPString is in form C (RFC 6181, 3,
// as RFC 5280 4.2.1.4 asks).
#include <iterator>
#include <string>
#include <vector>

#include "lint/lint_unit.h"
#include "lint/punycode.h"
#include "lint/unicode_nfc.h"

namespace velt::lint {
namespace {

using velt::inspect::AltNames;
using velt::inspect::CertificatePolicies;
using velt::inspect::GeneralName;

enum class LabelProblem { kNone, kNotUnicode, kNotNfc };

// The first problem of name's A-labels: one that does not decode, or,
// when Nfc, one whose U-label is not in form C.
LabelProblem aLabelProblem(std::string_view name, bool nfc) {
  std::vector<uint32_t> points;
  for (size_t start = 0; start <= name.size();) {
    const size_t dot = name.find('.', start);
    const std::string_view label =
        name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (isALabel(label)) {
      points.clear();
      if (!punycodeDecode(label.substr(4), points)) return LabelProblem::kNotUnicode;
      if (nfc && !isNfc(points)) return LabelProblem::kNotNfc;
    }
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return LabelProblem::kNone;
}

bool hasALabel(std::string_view name) {
  for (size_t start = 0; start <= name.size();) {
    const size_t dot = name.find('.', start);
    if (isALabel(name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)))
      return true;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return false;
}

bool sanWithALabel(const Subject& s) {
  const Extension* e = s.find(oid::kSubjectAltName);
  if (!e) return false;
  const auto* san = std::get_if<AltNames>(&e->value);
  if (!san) return true;  // the check says it cannot read them
  for (const GeneralName& n : san->names)
    if (n.kind == GeneralName::Kind::kDnsName && hasALabel(n.text)) return true;
  return false;
}

template <LabelProblem Problem>
Finding aLabels(const Subject& s) {
  const Extension& e = *s.find(oid::kSubjectAltName);
  const auto* san = std::get_if<AltNames>(&e.value);
  if (!san) return unreadable(s, e);
  for (size_t i = 0; i < san->names.size(); ++i) {
    const GeneralName& n = san->names[i];
    if (n.kind != GeneralName::Kind::kDnsName) continue;
    if (aLabelProblem(n.text, Problem == LabelProblem::kNotNfc) == Problem)
      return failure("\"" + n.text + "\" has an A-label " +
                         (Problem == LabelProblem::kNotNfc ? "whose U-label is not in normalisation form C"
                                                           : "that is no Punycode of Unicode"),
                     s.path(e, ".extnValue[" + std::to_string(i) + "].dNSName"));
  }
  return pass();
}

// The explicitText of a user notice in UTF8String or BMPString, nullptr
// for any other qualifier.
const std::string* unicodeExplicitText(const velt::inspect::PolicyQualifier& q) {
  if (!q.userNotice || !q.userNotice->explicitText) return nullptr;
  const std::string_view type = q.userNotice->explicitTextType;
  return type == "UTF8String" || type == "BMPString" ? &*q.userNotice->explicitText : nullptr;
}

bool hasUnicodeExplicitText(const Subject& s) {
  const Extension* e = s.find(oid::kCertificatePolicies);
  if (!e) return false;
  const auto* cp = std::get_if<CertificatePolicies>(&e->value);
  if (!cp) return true;  // the check says it cannot read them
  for (const auto& p : cp->policies)
    for (const auto& q : p.qualifiers)
      if (unicodeExplicitText(q)) return true;
  return false;
}

Finding explicitTextsNfc(const Subject& s) {
  const Extension& e = *s.find(oid::kCertificatePolicies);
  const auto* cp = std::get_if<CertificatePolicies>(&e.value);
  if (!cp) return unreadable(s, e);
  std::vector<uint32_t> points;
  for (size_t i = 0; i < cp->policies.size(); ++i)
    for (size_t j = 0; j < cp->policies[i].qualifiers.size(); ++j) {
      const std::string* text = unicodeExplicitText(cp->policies[i].qualifiers[j]);
      points.clear();
      if (text && utf8CodePoints(*text, points) && !isNfc(points))
        return failure("the explicitText is not in normalisation form C",
                       s.path(e, ".extnValue[" + std::to_string(i) + "].policyQualifiers[" + std::to_string(j) +
                                     "].qualifier.explicitText"));
    }
  return pass();
}

// The lints that need no normalisation tables first.
const Lint kLints[] = {
    {{"e_international_dns_name_not_unicode", Family::kRfc, "RFC5280", "RFC 3490", "2003-03-01", "",
      "Each A-label of an alternative dNSName is Punycode that decodes to Unicode."},
     sanWithALabel, aLabels<LabelProblem::kNotUnicode>},
    {{"e_international_dns_name_not_nfc", Family::kRfc, "RFC5891", "RFC 8399", "2018-05-01", "",
      "Each A-label of an alternative dNSName decodes to a U-label in normalisation form C."},
     sanWithALabel, aLabels<LabelProblem::kNotNfc>},
    {{"w_ext_cert_policy_explicit_text_not_nfc", Family::kRfc, "RFC5280", "RFC6181 3", "2013-01-01", "",
      "An explicitText in UTF8String or BMPString should be in normalisation form C."},
     hasUnicodeExplicitText, explicitTextsNfc},
};

}  // namespace

LintTable rfcNormalizationLints() { return {kLints, haveNormalization() ? std::size(kLints) : 1}; }

}  // namespace velt::lint
