// Baseline Requirements lints of a subscriber's subject (7.1.4.2.2, and
// 7.1.2.7 of the 2.0 profiles): which attributes appear, by the validation
// its policy asserts, and the common name drawn from the alternative names;
// of every subject's attribute order and string types (7.1.4.2 of 2.0);
// and of the reverse-zone names among the alternative names (3.2.2.6,
// 7.1.4.2.1).
#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "lint/addresses.h"
#include "lint/dns_names.h"
#include "lint/lint_unit.h"

namespace velt::lint {
namespace {

using velt::inspect::AltNames;
using velt::inspect::Attribute;
using velt::inspect::CertificatePolicies;
using velt::inspect::GeneralName;

bool isSubscriber(const Subject& s) { return s.subscriber(); }
bool isCa(const Subject& s) { return s.ca; }

bool subjectHas(const Subject& s, std::string_view type) { return hasAttribute(s.cert.subject, type); }

// A certificate without a decoded policies extension asserts nothing, so lints selected by a
// policy leave it alone.
bool assertsPolicy(const Subject& s, std::string_view policy) {
  const auto* cp = s.value<CertificatePolicies>(oid::kCertificatePolicies);
  if (!cp) return false;
  for (const auto& p : cp->policies)
    if (p.oid == policy) return true;
  return false;
}

// The subject names an organisation or a person.
bool namesIdentity(const Subject& s) {
  // One of the three is enough. subscriberWithIdentity and subscriberWithoutIdentity split on this
  // answer, so a subscriber falls under either the lints that require address attributes or those
  // that forbid them, not both.
  return subjectHas(s, oid::kOrganization) || subjectHas(s, oid::kGivenName) || subjectHas(s, oid::kSurname);
}

// The policy is a reference template argument, which must name an object with static storage. That
// lets the table write the oid constants directly and still get a plain function for each policy.
template <const std::string_view& Policy>
bool subscriberAsserting(const Subject& s) {
  return s.subscriber() && assertsPolicy(s, Policy);
}
bool subscriberWithIdentity(const Subject& s) { return s.subscriber() && namesIdentity(s); }
bool subscriberWithoutIdentity(const Subject& s) { return s.subscriber() && !namesIdentity(s); }
template <const std::string_view& Type>
bool subscriberWith(const Subject& s) {
  return s.subscriber() && subjectHas(s, Type);
}
bool subscriberWithPersonalName(const Subject& s) {
  return s.subscriber() && (subjectHas(s, oid::kGivenName) || subjectHas(s, oid::kSurname));
}
// Together with identityWithoutLocality this expresses "a locality or a state" as two lints. A
// subject with only a locality is selected here and passes; one with neither is selected by both
// and fails both.
bool identityWithoutState(const Subject& s) { return subscriberWithIdentity(s) && !subjectHas(s, oid::kState); }
bool identityWithoutLocality(const Subject& s) {
  return subscriberWithIdentity(s) && !subjectHas(s, oid::kLocality);
}

// The attribute Type appears (Present) or does not.
template <const std::string_view& Type, bool Present>
Finding attribute(const Subject& s) {
  // One comparison serves both directions: with Present true the failure is absence, with Present
  // false it is presence. The message follows suit, "no attribute ..." or "an attribute ...".
  if (subjectHas(s, Type) != Present)
    return failure(std::string(Present ? "no " : "an ") + "attribute " + std::string(Type) + " in the subject",
                   "tbsCertificate.subject");
  return pass();
}

Finding localityOrState(const Subject& s) {
  if (!subjectHas(s, oid::kLocality) && !subjectHas(s, oid::kState))
    return failure("neither localityName nor stateOrProvinceName in the subject", "tbsCertificate.subject");
  return pass();
}

// Meant for subjects already known to have a givenName or surname, which
// subscriberWithPersonalName selects; it does not look for them again, though its message says
// they are there.
Finding personalNamePolicy(const Subject& s) {
  if (!assertsPolicy(s, oid::kIndividualValidated))
    return failure("givenName or surname without the individual-validated policy", "tbsCertificate.subject");
  return pass();
}

// Individual-validated: the 2015 rule takes an organizationName or a
// givenName and surname; the 2023 profile asks givenName and surname.
template <bool Strict>
Finding personalName(const Subject& s) {
  // Both names are needed to count as a person; a surname alone does not. Strict only removes the
  // organizationName alternative.
  const bool person = subjectHas(s, oid::kGivenName) && subjectHas(s, oid::kSurname);
  if (person || (!Strict && subjectHas(s, oid::kOrganization))) return pass();
  return failure(Strict ? "no givenName and surname in the subject"
                        : "neither organizationName nor givenName and surname in the subject",
                 "tbsCertificate.subject");
}

// Read as written: no AttributeTypeAndValue appears twice, the same type
// with the same value octets, across the subject's RDNs.
Finding duplicateAttributes(const Subject& s) {
  const velt::inspect::Name& n = s.cert.subject;
  // Holds pointers into the subject's RDNs with the index of the RDN each came from, so sorting
  // moves no attributes and the original position survives for the path.
  std::vector<std::pair<const Attribute*, size_t>> seen;
  for (size_t i = 0; i < n.rdns.size(); ++i)
    for (const Attribute& a : n.rdns[i]) seen.emplace_back(&a, i);
  // A view into the name's own DER at the attribute's recorded range; the offset counts from the
  // start of n.der. Comparing octets means that equal text in different encodings need not count
  // as equal.
  auto octets = [&](const Attribute& a) {
    return std::string_view(reinterpret_cast<const char*>(n.der.data()) + a.der.offset, a.der.size);
  };
  // Sorting puts equal type and value side by side, so one pass over neighbours finds duplicates.
  // The RDN index breaks ties: with the same organizationName in RDNs 0 and 2, the entries end up
  // as 0 then 2 and the path names rdnSequence[2], the later one.
  std::sort(seen.begin(), seen.end(), [&](const auto& x, const auto& y) {
    if (x.first->oid != y.first->oid) return x.first->oid < y.first->oid;
    if (octets(*x.first) != octets(*y.first)) return octets(*x.first) < octets(*y.first);
    return x.second < y.second;
  });
  for (size_t k = 1; k < seen.size(); ++k)
    if (seen[k].first->oid == seen[k - 1].first->oid && octets(*seen[k].first) == octets(*seen[k - 1].first))
      return failure("the attribute " + seen[k].first->oid + " with the same value twice",
                     "tbsCertificate.subject.rdnSequence[" + std::to_string(seen[k].second) + "]");
  return pass();
}

// Calls visit(attribute, path) on each subject attribute, stopping at the
// first finding that is not a pass.
template <typename Visit>
Finding eachSubjectAttribute(const Subject& s, Visit visit) {
  return eachAttribute(s.cert.subject, "subject", "", visit);
}

// 7.1.4.2 (2.0): the attributes the profile names, in the order they are
// to be encoded; others may stand anywhere.
constexpr std::string_view kDomainComponent = "0.9.2342.19200300.100.1.25";
// An entry's index is its rank in subjectOrder, so moving a line here changes the rule. The types
// not listed have no rank.
constexpr std::string_view kSubjectOrder[] = {
    kDomainComponent, oid::kCountryName,  oid::kState,   oid::kLocality, oid::kPostalCode,         oid::kStreet,
    oid::kOrganization, oid::kSurname, oid::kGivenName, oid::kOrganizationalUnit, oid::kCommonName};

Finding subjectOrder(const Subject& s) {
  // Both variables live outside the visitor and are captured by reference, because the rule
  // compares each attribute with those visited before it.
  size_t highest = 0;
  std::string_view highestType;
  return eachSubjectAttribute(s, [&](const Attribute& a, const AttributePath& path) {
    for (size_t rank = 0; rank < std::size(kSubjectOrder); ++rank) {
      if (a.oid != kSubjectOrder[rank]) continue;
      // Only a strictly lower rank fails, so repeated types such as several
      // organizationalUnitNames may follow one another. For country (1), organization (6),
      // locality (3) the third step sees 3 < 6 and reports the locality after the organization.
      // highestType is still empty only while highest is 0, when no rank can be lower.
      if (rank < highest) return failure(a.oid + " after " + std::string(highestType), path);
      highest = rank;
      highestType = kSubjectOrder[rank];
    }
    return pass();
  });
}

// 7.1.4.2 (2.0), Tables 77 and 78: each attribute's string types.
struct AttributeEncoding {
  std::string_view type;
  bool printable;  // PrintableString allowed
  bool utf8;       // UTF8String allowed
  bool ia5;        // IA5String allowed
};
// The types not in this table are not checked at all. A type should appear once: subjectEncodings
// tests an attribute against each row with its identifier, so a second row could only narrow what
// the first allows.
constexpr AttributeEncoding kEncodings[] = {
    {kDomainComponent, false, false, true},
    {oid::kCountryName, true, false, false},
    {oid::kState, true, true, false},
    {oid::kLocality, true, true, false},
    {oid::kPostalCode, true, true, false},
    {oid::kStreet, true, true, false},
    {oid::kOrganization, true, true, false},
    {oid::kSurname, true, true, false},
    {oid::kGivenName, true, true, false},
    {oid::kOrganizationalUnit, true, true, false},
    {oid::kCommonName, true, true, false},
    {"2.5.4.15", true, true, false},                    // businessCategory
    {"1.3.6.1.4.1.311.60.2.1.1", true, true, false},    // jurisdictionLocality
    {"1.3.6.1.4.1.311.60.2.1.2", true, true, false},    // jurisdictionStateOrProvince
    {"1.3.6.1.4.1.311.60.2.1.3", true, false, false},   // jurisdictionCountry
    {oid::kSerialNumberAttribute, true, false, false},
    {"2.5.4.97", true, true, false},                    // organizationIdentifier
};

Finding subjectEncodings(const Subject& s) {
  return eachSubjectAttribute(s, [](const Attribute& a, const AttributePath& path) {
    for (const AttributeEncoding& e : kEncodings) {
      if (a.oid != e.type) continue;
      // The flags cover three string types; a listed attribute in another one, such as
      // TeletexString, matches none and fails. A countryName as UTF8String fails too, since its
      // row allows PrintableString only.
      const bool allowed = (e.printable && a.type == "PrintableString") || (e.utf8 && a.type == "UTF8String") ||
                           (e.ia5 && a.type == "IA5String");
      if (!allowed) return failure(a.oid + " as " + std::string(a.type), path);
    }
    return pass();
  });
}

// An allow-list: an attribute type unknown to this code fails here, whereas the older
// domain-validated lints each forbid one named type.
Finding domainValidatedAttributes(const Subject& s) {
  return eachSubjectAttribute(s, [](const Attribute& a, const AttributePath& path) {
    return a.oid == oid::kCountryName || a.oid == oid::kCommonName
               ? pass()
               : failure("attribute " + a.oid + " in a domain-validated subject", path);
  });
}

Finding noninformational(const Subject& s) {
  return eachSubjectAttribute(s, [](const Attribute& a, const AttributePath& path) {
    // An attribute with no decoded text, or with empty text, is passed over, so the search below
    // judges only values that have characters.
    if (!a.value || a.value->empty()) return pass();
    // npos means that no character lies outside space, dot and hyphen. "- -" fails, while "N/A"
    // passes because of its letters.
    return a.value->find_first_not_of(" .-") == std::string::npos
               ? failure("\"" + *a.value + "\" says only that the value is absent", path)
               : pass();
  });
}

Finding stateControls(const Subject& s) {
  return eachSubjectAttribute(s, [](const Attribute& a, const AttributePath& path) {
    if (a.oid != oid::kState || !a.value) return pass();
    for (char c : *a.value) {
      // char may be signed. Without the cast an octet of a UTF-8 sequence such as 0xC3 could
      // become negative, compare below 0x20 and be taken for a control character.
      const unsigned char u = static_cast<unsigned char>(c);
      if (u < 0x20 || u == 0x7F) return failure("a control character in stateOrProvinceName", path);
    }
    return pass();
  });
}

// Counts attributes, not RDNs, so two commonNames inside one multi-valued RDN count as two.
size_t commonNames(const Subject& s) {
  size_t n = 0;
  for (const auto& rdn : s.cert.subject.rdns)
    for (const Attribute& a : rdn) n += a.oid == oid::kCommonName;
  return n;
}

// Serves two rows of the table, a notice and a later warning, whose periods meet at 2023-09-15.
Finding commonNameIncluded(const Subject& s) {
  if (commonNames(s)) return failure("the subject has a commonName", "tbsCertificate.subject");
  return pass();
}

Finding extraCommonNames(const Subject& s) {
  if (commonNames(s) > 1) return failure(std::to_string(commonNames(s)) + " commonNames", "tbsCertificate.subject");
  return pass();
}

// Folds only A-Z and does not depend on the locale. Other octets must match exactly, so a
// non-ASCII letter differs from its other case.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Each commonName is one of the alternative dNSNames or IP addresses, to
// the octet (Exact) or ignoring ASCII case.
template <bool Exact>
Finding commonNameFromSan(const Subject& s) {
  // Null when there is no decoded alternative names extension. The visitor then finds no match,
  // and each commonName that has a value fails.
  const auto* san = s.value<AltNames>(oid::kSubjectAltName);
  return eachSubjectAttribute(s, [san](const Attribute& a, const AttributePath& path) {
    // Other attributes, and a commonName whose value was not decoded, are no concern of this
    // check.
    if (a.oid != oid::kCommonName || !a.value) return pass();
    if (san)
      for (const GeneralName& n : san->names)
        if ((n.kind == GeneralName::Kind::kDnsName || n.kind == GeneralName::Kind::kIpAddress) &&
            (Exact ? n.text == *a.value : equalIgnoringCase(n.text, *a.value)))
          return pass();
    return failure("the commonName \"" + *a.value + "\" is not among the subject alternative names", path);
  });
}
bool subscriberWithCommonName(const Subject& s) { return s.subscriber() && commonNames(s) > 0; }

// Each alternative dNSName passes test.
template <bool (*Test)(std::string_view), const char* Why>
Finding sanDnsNames(const Subject& s) {
  // Dereferenced without a test: this check must be paired with a predicate that ensures the
  // extension exists, as hasSan does in the table.
  const Extension& e = *s.find(oid::kSubjectAltName);
  const auto* san = std::get_if<AltNames>(&e.value);
  if (!san) return unreadable(s, e);
  // The index runs over all the alternative names, not just the dNSNames, so the number in the
  // path is the entry's position in the extension. The first name that fails Test ends the check.
  for (size_t i = 0; i < san->names.size(); ++i) {
    const GeneralName& n = san->names[i];
    if (n.kind == GeneralName::Kind::kDnsName && !Test(n.text))
      return failure("\"" + n.text + "\": " + Why, s.path(e, ".extnValue[" + std::to_string(i) + "].dNSName"));
  }
  return pass();
}
bool noUnderscore(std::string_view name) { return name.find('_') == std::string_view::npos; }
bool notArpa(std::string_view name) {
  // One trailing dot, the root label, is dropped, so "example.arpa." is treated like
  // "example.arpa".
  if (!name.empty() && name.back() == '.') name.remove_suffix(1);
  // A name this short cannot end in ".arpa", and size() - 5 below would wrap around. From five
  // characters on, the suffix is compared with its dot, so "notarpa" is not taken for a name in
  // the zone.
  if (name.size() < 5) return !equalIgnoringCase(name, "arpa");
  return !equalIgnoringCase(name.substr(name.size() - 5), ".arpa") && !equalIgnoringCase(name, "arpa");
}
// A label of the form "ab--..." other than an "xn--" one.
bool noReservedLabel(std::string_view name) {
  size_t start = 0;
  for (;;) {
    const size_t dot = name.find('.', start);
    const std::string_view label = name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // The hyphens must be the third and fourth characters: "ab--c" is refused, "a--b" is not,
    // since its characters there are "-b". The prefix is compared without case, so "XN--" labels
    // pass too. Labels under four characters, empty ones included, cannot match.
    if (label.size() >= 4 && label.substr(2, 2) == "--" && !equalIgnoringCase(label.substr(0, 2), "xn")) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}
// With its underscores read as hyphens, the name keeps the rules of
// letters, digits and hyphens.
bool validWhenReplaced(std::string_view name) {
  // Names without an underscore pass at once, whatever else may be wrong with them; this check
  // speaks only of names that have one.
  if (noUnderscore(name)) return true;
  std::string replaced(name);
  for (char& c : replaced)
    if (c == '_') c = '-';
  std::string_view rest = replaced;
  // The wildcard label is taken off first, so that only the rest has to be a full domain name:
  // "*.a_b.example.com" is tested as "a-b.example.com".
  if (rest.rfind("*.", 0) == 0) rest.remove_prefix(2);
  return isFqdn(rest);
}
// The address a reverse-zone name gives ("4.3.2.1.in-addr.arpa" is
// 1.2.3.4, ip6.arpa names give 32 nibbles, lowest first), in text; false
// for a name under neither zone. wellFormed tells whether it has the
// zone's number of labels, each a decimal octet without leading zeros or a
// hex digit (RFC 1035 3.5, RFC 3596 2.5).
bool reverseZoneAddress(std::string_view name, bool& wellFormed, std::string& address) {
  // When the result is false, neither wellFormed nor address has been written. When it is true,
  // address is complete only if wellFormed is also true; a fault found midway leaves it partly
  // filled.
  if (!name.empty() && name.back() == '.') name.remove_suffix(1);
  // The leading dot makes the suffix test respect label borders, so "xin-addr.arpa" is not in the
  // zone. The bare zone names lack that dot and are compared separately through substr(1).
  constexpr std::string_view kV4 = ".in-addr.arpa", kV6 = ".ip6.arpa";
  auto endsWith = [&](std::string_view zone) {
    return name.size() >= zone.size() && equalIgnoringCase(name.substr(name.size() - zone.size()), zone);
  };
  const bool v4 = endsWith(kV4);
  if (!v4 && !endsWith(kV6) && !equalIgnoringCase(name, kV4.substr(1)) && !equalIgnoringCase(name, kV6.substr(1)))
    return false;
  // Set before any label is looked at, so each early return true below means "under a reverse
  // zone, but not one whole address".
  wellFormed = false;
  const size_t zone = (v4 ? kV4 : kV6).size();
  // Stops the bare "ip6.arpa", which is shorter than its dotted suffix. The bare "in-addr.arpa"
  // goes on and is turned away at the label count.
  if (name.size() <= zone) return true;
  std::vector<std::string_view> labels;
  const std::string_view rest = name.substr(0, name.size() - zone);
  for (size_t start = 0;;) {
    const size_t dot = rest.find('.', start);
    labels.push_back(rest.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    // Splitting ends at the 33rd label: the count is then wrong for either zone, so the remainder
    // of a long name need not be cut up.
    if (dot == std::string_view::npos || labels.size() > 32) break;
    start = dot + 1;
  }
  // A name for a whole network, such as "2.1.in-addr.arpa", has fewer labels than an address needs
  // and stops here as not well formed.
  if (labels.size() != (v4 ? 4u : 32u)) return true;
  address.clear();
  for (size_t i = labels.size(); i-- > 0;) {
    const std::string_view l = labels[i];
    if (v4) {
      // At most three characters are let through, so the value cannot exceed 999 and v cannot
      // overflow. "0" is accepted, "01" is not, and 256 to 999 fall to the test after the loop.
      if (l.empty() || l.size() > 3 || (l.size() > 1 && l[0] == '0')) return true;
      int v = 0;
      for (char c : l) {
        if (c < '0' || c > '9') return true;
        v = v * 10 + (c - '0');
      }
      if (v > 255) return true;
      address += std::string(l) + (i ? "." : "");
    } else {
      if (l.size() != 1 || !std::isxdigit(static_cast<unsigned char>(l[0]))) return true;
      address += static_cast<char>(std::tolower(static_cast<unsigned char>(l[0])));
      // The nibbles arrive highest first from i = 31, so i = 28, 24 and so on down to 4 each close
      // a group of four. That gives eight groups with seven colons; i = 0 ends the address without
      // one.
      if (i % 4 == 0 && i) address += ':';
    }
  }
  wellFormed = true;
  return true;
}
// 3.2.2.6: a name under a reverse zone names one address, completely.
bool wellFormedReverseName(std::string_view name) {
  // A name outside both zones passes, and the initial value of wellFormed is then not consulted.
  bool wellFormed = true;
  std::string address;
  return !reverseZoneAddress(name, wellFormed, address) || wellFormed;
}
// 7.1.4.2.1: and no reserved one.
bool notReservedReverseName(std::string_view name) {
  bool wellFormed = false, reserved = false;
  std::string address;
  return !reverseZoneAddress(name, wellFormed, address) || !wellFormed || !parseIpAddress(address, reserved) ||
         !reserved;
}
// These texts are named arrays because sanDnsNames takes them as template arguments, which string
// literals cannot be.
constexpr char kMalformedReverse[] =
    "a reverse-zone name that does not give one whole address (4 decimal labels, or 32 hex digits)";
constexpr char kReservedReverse[] = "a reverse-zone name of a reserved address";
constexpr char kReservedLabel[] = "a reserved label (two characters and --) that is no xn-- label";
constexpr char kInvalidWhenReplaced[] = "not a valid name even with its underscores read as hyphens";
constexpr char kUnderscore[] = "an underscore";
constexpr char kArpa[] = "a name under .arpa";
// The precondition of sanDnsNames, which dereferences the result of the same find. It asks only
// whether the extension exists; one that was not decoded is reported there as unreadable.
bool hasSan(const Subject& s) { return s.find(oid::kSubjectAltName) != nullptr; }

// Unlike hasSan it needs the decoded names, so an extension that could not be read selects
// nothing.
bool sanWithUnderscore(const Subject& s) {
  const auto* san = s.value<AltNames>(oid::kSubjectAltName);
  if (!san) return false;
  for (const GeneralName& n : san->names)
    if (n.kind == GeneralName::Kind::kDnsName && !noUnderscore(n.text)) return true;
  return false;
}

Finding shortValidity(const Subject& s) {
  // Both ends of the validity belong to it, hence the + 1. Thirty days are 2592000 seconds: a
  // difference of 2591999 passes, and 2592000 is already one second too long.
  if (s.cert.notAfter.unixSeconds - s.cert.notBefore.unixSeconds + 1 > 30 * 86400)
    return failure("a name with an underscore in a certificate valid for more than 30 days", "tbsCertificate.validity");
  return pass();
}

Finding subjectReservedAddresses(const Subject& s) {
  return eachSubjectAttribute(s, [](const Attribute& a, const AttributePath& path) {
    bool reserved = false;
    // reserved is looked at only after parseIpAddress has accepted the text, so a commonName that
    // is a host name passes.
    if (a.oid == oid::kCommonName && a.value && parseIpAddress(*a.value, reserved) && reserved)
      return failure(*a.value + " is a reserved address", path);
    return pass();
  });
}

bool subjectHasCountry(const Subject& s) { return subjectHas(s, oid::kCountryName); }

Finding countryIso(const Subject& s) {
  return eachSubjectAttribute(s, [](const Attribute& a, const AttributePath& path) {
    if (a.oid != oid::kCountryName) return pass();
    // A countryName without decoded text fails, shown as an empty string in the message; the other
    // visitors that read a value let such an attribute pass. Each countryName is examined, not
    // just the first.
    return a.value && isCountryCode(*a.value)
               ? pass()
               : failure("\"" + a.value.value_or("") + "\" is no ISO 3166-1 country code", path);
  });
}

constexpr const char* kBr = "CABFBaselineRequirements";

// Some rules are split over rows whose dates meet. Underscores are refused up to 2018-12-10,
// tolerated under two conditions until 2019-04-01 and refused again from then on; the commonName
// match turns exact at 2021-08-25. When moving one date, move its neighbour too. Rows using
// sanDnsNames need hasSan as their predicate, since the check dereferences the extension.
const Lint kLints[] = {
    {{"e_dnsname_contains_prohibited_reserved_label", Family::kCabfBr, kBr, "BRs: 7.1.4.2.1", "2021-10-01",
      "", "No alternative dNSName has a reserved label (\"ab--\") other than an xn-- label."},
     hasSan, sanDnsNames<noReservedLabel, kReservedLabel>},
    {{"e_no_underscores_before_1_6_2", Family::kCabfBr, kBr, "BR 7.1.4.2.1", "0000-01-01", "2018-12-10",
      "No alternative dNSName of a certificate issued before December 2018 holds an underscore."},
     hasSan, sanDnsNames<noUnderscore, kUnderscore>},
    {{"e_underscore_permissible_in_dnsname_if_valid_when_replaced", Family::kCabfBr, kBr, "BR 7.1.4.2.1",
      "2018-12-10", "2019-04-01",
      "An alternative dNSName with underscores is a valid name when they are read as hyphens."},
     hasSan, sanDnsNames<validWhenReplaced, kInvalidWhenReplaced>},
    {{"e_underscore_present_with_too_long_validity", Family::kCabfBr, kBr, "BR 7.1.4.2.1", "2018-12-10",
      "2019-04-01", "A certificate with an underscore in a dNSName is valid for 30 days at most."},
     sanWithUnderscore, shortValidity},
    {{"e_subject_contains_reserved_ip", Family::kCabfBr, kBr, "BRs: 7.1.4.2.1", "2012-07-01", "",
      "No subject commonName is an address in a block of IANA's special-purpose registries."},
     isSubscriber, subjectReservedAddresses},
    {{"e_subject_country_not_iso", Family::kCabfBr, kBr, "BRs: 7.1.4.2.2", "2012-07-01", "",
      "A countryName is an ISO 3166-1 code (or XX)."},
     subjectHasCountry, countryIso},
    {{"e_organizational_unit_name_prohibited", Family::kCabfBr, kBr, "BRs: 7.1.4.2.2-i", "2022-09-01", "",
      "A subscriber certificate's subject has no organizationalUnitName."},
     isSubscriber, attribute<oid::kOrganizationalUnit, false>},
    {{"e_subj_orgunit_in_ca_cert", Family::kCabfBr, kBr, "CABF BR §7.1.2.10.2 (CA Certificate Naming)",
      "2023-09-15", "", "A CA certificate's subject has no organizationalUnitName."},
     isCa, attribute<oid::kOrganizationalUnit, false>},
    {{"w_subject_common_name_included", Family::kCabfBr, kBr, "BRs: 7.1.2.7.1", "2023-09-15", "",
      "A subscriber certificate's subject should have no commonName (it is deprecated)."},
     isSubscriber, commonNameIncluded},
    {{"n_subject_common_name_included", Family::kCabfBr, kBr, "BRs: 7.1.4.2.2", "2012-07-01", "2023-09-15",
      "A subscriber certificate's subject has a commonName, a field the requirements discourage."},
     isSubscriber, commonNameIncluded},
    {{"w_extra_subject_common_names", Family::kCabfBr, kBr, "BRs: 7.1.4.2.2", "2012-07-01", "",
      "A subscriber certificate's subject should have one commonName at most."},
     isSubscriber, extraCommonNames},
    {{"e_subject_common_name_not_exactly_from_san", Family::kCabfBr, kBr, "BRs: 7.1.4.2.2", "2021-08-25",
      "", "A subscriber's commonName is, octet for octet, one of its alternative dNSNames or IP addresses."},
     subscriberWithCommonName, commonNameFromSan<true>},
    {{"e_subject_common_name_not_from_san", Family::kCabfBr, kBr, "BRs: 7.1.4.2.2", "2012-07-01",
      "2021-08-25", "A subscriber's commonName is one of its alternative dNSNames or IP addresses."},
     subscriberWithCommonName, commonNameFromSan<false>},
    {{"e_sub_cert_country_name_must_appear", Family::kCabfBr, kBr, "BRs: 7.1.4.2.2", "2016-09-07", "",
      "A subject naming an organisation or a person has a countryName."},
     subscriberWithIdentity, attribute<oid::kCountryName, true>},
    {{"e_sub_cert_locality_name_must_appear", Family::kCabfBr, kBr, "BRs: 7.1.4.2.2", "2016-09-07", "",
      "A subject naming an organisation or a person, with no stateOrProvinceName, has a localityName."},
     identityWithoutState, attribute<oid::kLocality, true>},
    {{"e_sub_cert_province_must_appear", Family::kCabfBr, kBr, "BRs: 7.1.4.2.2", "2016-09-07", "",
      "A subject naming an organisation or a person, with no localityName, has a stateOrProvinceName."},
     identityWithoutLocality, attribute<oid::kState, true>},
    {{"e_sub_cert_locality_name_must_not_appear", Family::kCabfBr, kBr, "BRs: 7.1.4.2.2", "2016-09-07", "",
      "A subject naming no organisation or person has no localityName."},
     subscriberWithoutIdentity, attribute<oid::kLocality, false>},
    {{"e_sub_cert_province_must_not_appear", Family::kCabfBr, kBr, "BRs: 7.1.4.2.2", "2016-09-07", "",
      "A subject naming no organisation or person has no stateOrProvinceName."},
     subscriberWithoutIdentity, attribute<oid::kState, false>},
    {{"e_sub_cert_postal_code_must_not_appear", Family::kCabfBr, kBr, "BRs: 7.1.4.2.2", "2016-09-07", "",
      "A subject naming no organisation or person has no postalCode."},
     subscriberWithoutIdentity, attribute<oid::kPostalCode, false>},
    {{"e_sub_cert_street_address_should_not_exist", Family::kCabfBr, kBr, "BRs: 7.1.4.2.2", "2016-09-07", "",
      "A subject naming no organisation or person has no streetAddress."},
     subscriberWithoutIdentity, attribute<oid::kStreet, false>},
    {{"e_sub_cert_given_name_surname_contains_correct_policy", Family::kCabfBr, kBr, "BRs: 7.1.4.2.2",
      "2016-09-07", "", "A subject with givenName or surname comes with the individual-validated policy."},
     subscriberWithPersonalName, personalNamePolicy},
    {{"e_cab_dv_conflicts_with_locality", Family::kCabfBr, kBr, "BRs: 7.1.6.4", "2012-07-01", "2023-09-15",
      "A domain-validated certificate's subject has no localityName."},
     subscriberAsserting<oid::kDomainValidated>, attribute<oid::kLocality, false>},
    {{"e_cab_dv_conflicts_with_org", Family::kCabfBr, kBr, "BRs: 7.1.6.4", "2012-07-01", "2023-09-15",
      "A domain-validated certificate's subject has no organizationName."},
     subscriberAsserting<oid::kDomainValidated>, attribute<oid::kOrganization, false>},
    {{"e_cab_dv_conflicts_with_postal", Family::kCabfBr, kBr, "BRs: 7.1.6.4", "2012-07-01", "2023-09-15",
      "A domain-validated certificate's subject has no postalCode."},
     subscriberAsserting<oid::kDomainValidated>, attribute<oid::kPostalCode, false>},
    {{"e_cab_dv_conflicts_with_province", Family::kCabfBr, kBr, "BRs: 7.1.6.4", "2012-07-01", "2023-09-15",
      "A domain-validated certificate's subject has no stateOrProvinceName."},
     subscriberAsserting<oid::kDomainValidated>, attribute<oid::kState, false>},
    {{"e_cab_dv_conflicts_with_street", Family::kCabfBr, kBr, "BRs: 7.1.6.4", "2012-07-01", "2023-09-15",
      "A domain-validated certificate's subject has no streetAddress."},
     subscriberAsserting<oid::kDomainValidated>, attribute<oid::kStreet, false>},
    {{"e_cab_dv_subject_invalid_values", Family::kCabfBr, kBr, "BRs: 7.1.2.7.2", "2023-09-15", "",
      "A domain-validated certificate's subject holds countryName and commonName only."},
     subscriberAsserting<oid::kDomainValidated>, domainValidatedAttributes},
    {{"e_cab_ov_requires_org", Family::kCabfBr, kBr, "BRs: 7.1.2.7.4", "2012-07-01", "",
      "An organization-validated certificate's subject has an organizationName."},
     subscriberAsserting<oid::kOrganizationValidated>, attribute<oid::kOrganization, true>},
    {{"e_cert_policy_ov_requires_country", Family::kCabfBr, kBr, "BRs: 7.1.2.7.4", "2012-07-01", "",
      "An organization-validated certificate's subject has a countryName."},
     subscriberAsserting<oid::kOrganizationValidated>, attribute<oid::kCountryName, true>},
    {{"e_cert_policy_ov_requires_province_or_locality", Family::kCabfBr, kBr, "BRs: 7.1.6.4", "2012-07-01",
      "", "An organization-validated certificate's subject has a localityName or a stateOrProvinceName."},
     subscriberAsserting<oid::kOrganizationValidated>, localityOrState},
    {{"e_cab_iv_requires_personal_name", Family::kCabfBr, kBr, "BRs: 7.1.6.4", "2015-09-28",
      "2023-09-15",
      "An individual-validated certificate's subject has an organizationName, or a givenName and a surname."},
     subscriberAsserting<oid::kIndividualValidated>, personalName<false>},
    {{"e_cab_iv_requires_personal_name_strict", Family::kCabfBr, kBr, "BRs: 7.1.2.7.3", "2023-09-15", "",
      "An individual-validated certificate's subject has a givenName and a surname."},
     subscriberAsserting<oid::kIndividualValidated>, personalName<true>},
    {{"e_duplicate_subject_attribs", Family::kCabfBr, kBr, "CABF BRs 7.1.4.1", "2023-09-15", "",
      "No attribute of the subject appears twice with the same value."},
     nullptr, duplicateAttributes},
    {{"e_cert_policy_iv_requires_country", Family::kCabfBr, kBr, "BRs: 7.1.2.7.3", "2015-09-28", "",
      "An individual-validated certificate's subject has a countryName."},
     subscriberAsserting<oid::kIndividualValidated>, attribute<oid::kCountryName, true>},
    {{"e_cert_policy_iv_requires_province_or_locality", Family::kCabfBr, kBr, "BRs: 7.1.6.4", "2015-09-28",
      "", "An individual-validated certificate's subject has a localityName or a stateOrProvinceName."},
     subscriberAsserting<oid::kIndividualValidated>, localityOrState},
    {{"e_subject_contains_noninformational_value", Family::kCabfBr, kBr, "BRs: 7.1.4.2.2", "2012-07-01", "",
      "No subject value is a mere placeholder of dots, hyphens or spaces."},
     nullptr, noninformational},
    {{"e_state_or_province_name_must_not_contain_control_characters", Family::kCabfBr, kBr,
      "CABF/BRs 3.2.2.1", "2012-07-01", "", "A stateOrProvinceName holds no control character."},
     nullptr, stateControls},
    {{"e_underscore_not_permissible_in_dnsname", Family::kCabfBr, kBr, "BR 7.1.4.2.1", "2019-04-01", "",
      "No alternative dNSName holds an underscore."},
     hasSan, sanDnsNames<noUnderscore, kUnderscore>},
    {{"e_subject_contains_reserved_arpa_ip", Family::kCabfBr, kBr, "BRs: 7.1.4.2.1", "2012-07-01", "",
      "No alternative dNSName is the reverse-zone name of a reserved address."},
     hasSan, sanDnsNames<notReservedReverseName, kReservedReverse>},
    {{"w_subject_contains_malformed_arpa_ip", Family::kCabfBr, kBr, "BRs: 3.2.2.6", "2012-07-01", "",
      "An alternative dNSName under in-addr.arpa or ip6.arpa gives one whole address."},
     hasSan, sanDnsNames<wellFormedReverseName, kMalformedReverse>},
    {{"e_invalid_subject_rdn_order", Family::kCabfBr, kBr, "BRs: 7.1.4.2", "2023-09-15", "",
      "The subject's attributes the profile names stand in its order: domainComponent, countryName, "
      "stateOrProvinceName, localityName, postalCode, streetAddress, organizationName, surname, givenName, "
      "organizationalUnitName, commonName."},
     nullptr, subjectOrder},
    {{"e_subject_rdns_correct_encoding", Family::kCabfBr, kBr, "BRs 2.0.0: 7.1.4.2, Table 77 and Table 78",
      "2023-09-15", "", "Each subject attribute the profile names has a string type it allows."},
     nullptr, subjectEncodings},
    {{"e_arpa_domain_not_allowed", Family::kCabfBr, kBr, "CABF TLS BRs section 4.2.2", "2026-03-15", "",
      "No alternative dNSName lies under the .arpa domain."},
     hasSan, sanDnsNames<notArpa, kArpa>},
};

}  // namespace

LintTable cabfBrNameLints() { return tableOf(kLints); }

}  // namespace velt::lint
