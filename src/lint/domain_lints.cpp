// The lints that read the public suffix list, of every family: a DNS
// name's top-level domain, its registrable label (the "SLD", just left of
// its public suffix) and the labels left of that, and the hosts a
// subscriber's authority information access names. Left out of the table
// when the build had no list.
#include <string>

#include "lint/addresses.h"
#include "lint/dns_names.h"
#include "lint/lint_unit.h"
#include "lint/public_suffix.h"

namespace velt::lint {
namespace {

using velt::inspect::AltNames;
using velt::inspect::GeneralName;
using velt::inspect::InformationAccess;

// Fails at the first dNSName of the extension Oid for which Bad gives why.
template <const std::string_view& Oid, const char* (*Bad)(const DomainName&)>
Finding eachDomain(const Subject& s) {
  // find's result is used without a test, so the extension must be there: each row of kLints that
  // names this check pairs it with hasSan or hasIan for the same identifier.
  const Extension& e = *s.find(Oid);
  const auto* names = std::get_if<AltNames>(&e.value);
  // A value that did not come out as AltNames is reported through unreadable rather than passed
  // over as if it held no names.
  if (!names) return unreadable(s, e);
  // suffixes runs parallel to the extension's names: entry i is the number of labels in the public
  // suffix of name i. The loop stops at the shorter of the two, and names of other kinds still use
  // up an index, so the i in the reported path is the name's place among all the general names.
  const std::vector<uint32_t>& suffixes = s.publicSuffixLabels(e);
  for (size_t i = 0; i < names->names.size() && i < suffixes.size(); ++i) {
    const GeneralName& n = names->names[i];
    if (n.kind != GeneralName::Kind::kDnsName || n.text.empty()) continue;
    // Bad returns nullptr for a name that keeps the rule, else a fixed text that becomes the end
    // of the finding. The first bad name ends the check, and later ones are not reported.
    if (const char* why = Bad(DomainName(n.text, suffixes[i])))
      return failure("\"" + n.text + "\": " + why, s.path(e, ".extnValue[" + std::to_string(i) + "].dNSName"));
  }
  return pass();
}

const char* unknownTld(const DomainName& d) {
  return publicSuffixLabels(d.labels.back()) ? nullptr : "its top-level domain is not in the public suffix list";
}
// suffix counts labels from the right: "co.uk" has 2 labels and a suffix of 2, so nothing is left
// over, while "example.co.uk" has 3 against 2 and passes. A suffix of 0 is no match.
const char* bareSuffix(const DomainName& d) {
  return d.suffix && d.suffix == d.labels.size() ? "a public suffix with nothing left of it" : nullptr;
}
const char* hyphenInRegistrable(const DomainName& d) {
  const std::string_view l = d.registrable();
  // The test for an empty label comes first because front() and back() are undefined on an empty
  // view.
  return !l.empty() && (l.front() == '-' || l.back() == '-') ? "the label left of the public suffix begins or ends with a hyphen" : nullptr;
}
const char* underscoreInRegistrable(const DomainName& d) {
  return d.registrable().find('_') != std::string_view::npos ? "an underscore in the label left of the public suffix" : nullptr;
}
const char* underscoreFurtherLeft(const DomainName& d) {
  // With no suffix there is no registrable label to measure from, and with at most one label
  // beyond the suffix there is nothing further left to look at.
  if (!d.suffix || d.suffix + 1 >= d.labels.size()) return nullptr;
  for (size_t i = 0; i + d.suffix + 1 < d.labels.size(); ++i)
    if (d.labels[i].find('_') != std::string_view::npos) return "an underscore left of the registrable label";
  return nullptr;
}
const char* wildcardOverSuffix(const DomainName& d) {
  // "*.co.uk" has 3 labels and a suffix of 2, which is all but the star; "*.example.co.uk" has 4,
  // and 2 is not 3. Without the test for two labels, a lone "*" with a suffix of 0 would match as
  // well.
  return d.labels.size() >= 2 && d.labels[0] == "*" && d.suffix == d.labels.size() - 1
             ? "a wildcard just left of a public suffix"
             : nullptr;
}

// 7.1.2.10.3 (7.1.2.3 before): a subscriber's authority information
// access points at the issuer over the public Internet, so no location's
// host is an internal name (no top-level domain of the list) or a reserved
// address.
bool subscriberWithAia(const Subject& s) { return s.subscriber() && s.find(oid::kAuthorityInfoAccess); }

// Relies on subscriberWithAia having found the extension, as find's result is used untested. The
// first location with a bad host ends the check.
Finding aiaHostsPublic(const Subject& s) {
  const Extension& e = *s.find(oid::kAuthorityInfoAccess);
  const auto* aia = std::get_if<InformationAccess>(&e.value);
  if (!aia) return unreadable(s, e);
  for (size_t i = 0; i < aia->descriptions.size(); ++i) {
    const GeneralName& location = aia->descriptions[i].location;
    std::string_view host;
    if (location.kind != GeneralName::Kind::kUniformResourceIdentifier || !uriHost(location.text, host) ||
        host.empty())
      continue;
    const std::string path = s.path(e, ".extnValue[" + std::to_string(i) + "].accessLocation");
    if (isIpHost(host)) {
      // The brackets that uriHost keeps around an IP literal come off here, so parseIpAddress gets
      // the bare address.
      if (host.front() == '[' && host.size() >= 2) host = host.substr(1, host.size() - 2);
      bool reserved = false;
      if (parseIpAddress(host, reserved) && reserved)
        return failure("\"" + location.text + "\": its host is a reserved address", path);
      continue;
    }
    // A host of a single label is its own last label, so a plain machine name is internal unless
    // the list holds that very label.
    if (unknownTld(DomainName(host))) return failure("\"" + location.text + "\": its host is an internal name", path);
  }
  return pass();
}

bool hasSan(const Subject& s) { return s.find(oid::kSubjectAltName) != nullptr; }
bool hasIan(const Subject& s) { return s.find(oid::kIssuerAltName) != nullptr; }

constexpr const char* kBr = "CABFBaselineRequirements";

// Each row gives a lint's description, the condition for it to apply and its check. Several rows
// share one check under different names, families or dates, so a change to bareSuffix, for one,
// changes three lints. The condition must ask for the same extension that the check reads, because
// the checks do not test for it.
const Lint kLints[] = {
    {{"e_dnsname_not_valid_tld", Family::kCabfBr, kBr, "BRs: 3.2.2.4", "2012-07-01", "",
      "An alternative dNSName ends in a top-level domain of the public suffix list."},
     hasSan, eachDomain<oid::kSubjectAltName, unknownTld>},
    {{"e_dnsname_contains_bare_iana_suffix", Family::kCabfBr, kBr, "BRs: 1.6.1, Base Domain Name", "2012-07-01",
      "", "No alternative dNSName is a public suffix by itself."},
     hasSan, eachDomain<oid::kSubjectAltName, bareSuffix>},
    {{"n_san_iana_pub_suffix_empty", Family::kCommunity, "Community", "awslabs certlint", "0000-01-01", "",
      "A subject alternative dNSName that is a public suffix alone names no domain of its own."},
     hasSan, eachDomain<oid::kSubjectAltName, bareSuffix>},
    {{"w_ian_iana_pub_suffix_empty", Family::kCommunity, "Community", "awslabs certlint", "0000-01-01", "",
      "An issuer alternative dNSName should not be a public suffix alone."},
     hasIan, eachDomain<oid::kIssuerAltName, bareSuffix>},
    {{"e_dnsname_hyphen_in_sld", Family::kCabfBr, kBr, "BRs 7.1.4.2", "2008-05-01", "",
      "The label of a dNSName just left of its public suffix neither begins nor ends with a hyphen."},
     hasSan, eachDomain<oid::kSubjectAltName, hyphenInRegistrable>},
    {{"e_rfc_dnsname_hyphen_in_sld", Family::kRfc, "RFC5280", "RFC5280: 4.2.1.6", "2008-05-01", "",
      "The label of a subject alternative dNSName just left of its public suffix neither begins nor "
      "ends with a hyphen."},
     hasSan, eachDomain<oid::kSubjectAltName, hyphenInRegistrable>},
    {{"e_dnsname_underscore_in_sld", Family::kCabfBr, kBr, "BRs: 7.1.4.2.1", "2008-05-01", "",
      "The label of a dNSName just left of its public suffix holds no underscore."},
     hasSan, eachDomain<oid::kSubjectAltName, underscoreInRegistrable>},
    {{"e_rfc_dnsname_underscore_in_sld", Family::kRfc, "RFC5280", "RFC5280: 4.2.1.6", "2008-05-01", "",
      "The label of a subject alternative dNSName just left of its public suffix holds no underscore."},
     hasSan, eachDomain<oid::kSubjectAltName, underscoreInRegistrable>},
    {{"w_dnsname_underscore_in_trd", Family::kCabfBr, kBr, "BRs: 7.1.4.2.1", "2008-05-01", "",
      "The labels of a dNSName left of its registrable label should hold no underscore."},
     hasSan, eachDomain<oid::kSubjectAltName, underscoreFurtherLeft>},
    {{"w_rfc_dnsname_underscore_in_trd", Family::kRfc, "RFC5280", "RFC5280: 4.1.2.6", "2008-05-01", "",
      "The labels of a subject alternative dNSName left of its registrable label should hold no "
      "underscore."},
     hasSan, eachDomain<oid::kSubjectAltName, underscoreFurtherLeft>},
    {{"w_sub_cert_aia_contains_internal_names", Family::kCabfBr, kBr, "BRs: 7.1.2.10.3", "2012-07-01", "",
      "A subscriber's authority information access should name hosts of the public Internet, not internal "
      "names or reserved addresses."},
     subscriberWithAia, aiaHostsPublic},
    {{"n_dnsname_wildcard_left_of_public_suffix", Family::kCabfBr, kBr, "BRs: 3.2.2.6", "2012-07-01", "",
      "A wildcard dNSName just left of a public suffix (\"*.co.uk\") covers other registrants' names."},
     hasSan, eachDomain<oid::kSubjectAltName, wildcardOverSuffix>},
};

}  // namespace

// Without the list the table keeps its pointer but has length 0, so none of its rows count. The
// checks need the list: unknownTld takes a label that is not found for a failure.
LintTable domainLints() { return havePublicSuffixes() ? tableOf(kLints) : LintTable{kLints, 0}; }

}  // namespace velt::lint
