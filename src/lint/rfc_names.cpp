// RFC 5280 lints of names: the subject's presence and attributes (4.1.2.6,
// Appendix A's upper bounds and string types) and the alternative names
// (4.2.1.6, 4.2.1.7).
#include "lint/dns_names.h"
#include "lint/lint_unit.h"

namespace velt::lint {
namespace {

using velt::inspect::AltNames;
using velt::inspect::Attribute;
using velt::inspect::GeneralName;
using velt::inspect::Name;

// These identifiers are named objects because the templates below take their type as const
// std::string_view&, and such an argument must be an object with static storage; a string literal
// cannot stand in its place.
constexpr std::string_view kLocality = "2.5.4.7";
constexpr std::string_view kState = "2.5.4.8";
constexpr std::string_view kOrganization = "2.5.4.10";
constexpr std::string_view kOrganizationalUnit = "2.5.4.11";
constexpr std::string_view kPostalCode = "2.5.4.17";
constexpr std::string_view kGivenName = "2.5.4.42";
constexpr std::string_view kSurname = "2.5.4.4";
constexpr std::string_view kStreet = "2.5.4.9";

// Applicability test for the lints of one subject attribute. With Type as a template argument each
// instantiation is a plain function of a Subject, which is the shape a row of kLints takes.
template <const std::string_view& Type>
bool subjectHas(const Subject& s) {
  return hasAttribute(s.cert.subject, Type);
}
// The same test on the issuer's name, for the lint that checks the issuer's country.
template <const std::string_view& Type>
bool issuerHas(const Subject& s) {
  return hasAttribute(s.cert.issuer, Type);
}

// Each value of the subject's attributes of Type holds Max characters at most.
template <const std::string_view& Type, size_t Max>
Finding maxLength(const Subject& s) {
  // The length is counted in code points and not in bytes, so "é", two bytes in UTF-8, counts as
  // one. The bound itself is allowed: with Max 64, a value of 64 characters passes and one of 65
  // fails.
  return eachAttribute(s.cert.subject, "subject", Type, [](const Attribute& a, const AttributePath& path) {
    // An attribute without a value has no length to measure and passes; the dereference on the
    // next line depends on this test.
    if (!a.value) return pass();
    const size_t n = codePoints(*a.value);
    return n > Max ? failure(std::to_string(n) + " characters, more than " + std::to_string(Max), path)
                   : pass();
  });
}

// Shared by the subject and issuer checks; field becomes the part of the finding's path that says
// which name was read. Only the string type is compared here. Whether the characters fit that type
// is left to printableAlphabet.
template <const std::string_view& Type>
Finding printableIn(const Name& name, const char* field) {
  return eachAttribute(name, field, Type, [](const Attribute& a, const AttributePath& path) {
    return a.type != "PrintableString" ? failure("a " + std::string(a.type) + ", not a PrintableString", path)
                                       : pass();
  });
}
// Binds printableIn to the subject, since a row of kLints needs a function that takes the Subject
// alone.
template <const std::string_view& Type>
Finding subjectPrintable(const Subject& s) {
  return printableIn<Type>(s.cert.subject, "subject");
}
// The issuer's counterpart, with "issuer" in the path so that a finding points at the right name.
template <const std::string_view& Type>
Finding issuerPrintable(const Subject& s) {
  return printableIn<Type>(s.cert.issuer, "issuer");
}

// True for the characters ASN.1 allows in a PrintableString: letters, digits, space and the few
// signs listed. Characters such as '*', '@', '&' and '_' are outside the set. The explicit ASCII
// ranges keep the answer independent of the locale, and a byte of 0x80 or above gives false
// whether char is signed or not.
bool printableCharacter(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  for (char allowed : std::string_view(" '()+,-./:=?"))
    if (c == allowed) return true;
  return false;
}

// Selects values by their string type and not by their attribute type, so a commonName and a
// countryName are held to the same alphabet when both are PrintableString.
Finding printableAlphabet(const Subject& s) {
  return eachAttribute(s.cert.subject, "subject", "", [](const Attribute& a, const AttributePath& path) {
    // Other string types have their own alphabets and pass here; that an attribute should have
    // been a PrintableString in the first place is subjectPrintable's question.
    if (a.type != "PrintableString" || !a.value) return pass();
    // The test runs byte by byte. A character that takes several bytes in UTF-8 fails at its first
    // one, as that byte is above 0x7F.
    for (char c : *a.value)
      if (!printableCharacter(c)) return failure("a character outside PrintableString's set", path);
    return pass();
  });
}

// Empty means no RDN at all. A subject with an RDN counts as non-empty even when its attributes
// hold empty strings.
bool subjectEmpty(const Subject& s) { return s.cert.subject.rdns.empty(); }
// Gives the flag that Subject's constructor took from the basic constraints the shape of an
// applicability test.
bool isCa(const Subject& s) { return s.ca; }

// Paired with isCa in kLints, and does not test s.ca itself: used without that pairing it would
// fail end-entity certificates with an empty subject too.
Finding caSubjectEmpty(const Subject& s) {
  if (subjectEmpty(s)) return failure("a CA certificate with an empty subject", "tbsCertificate.subject");
  return pass();
}

// The presence of the extension is enough here. An alternative names extension that holds no name
// still passes this check and is reported by noEntries.
Finding emptyWithoutSan(const Subject& s) {
  if (subjectEmpty(s) && !s.find(oid::kSubjectAltName))
    return failure("an empty subject and no subject alternative name", "tbsCertificate.subject");
  return pass();
}

// Applicability test for sanCriticalWithoutSubject. By requiring the extension it also guarantees
// that the check's lookup does not give nullptr.
bool emptySubjectWithSan(const Subject& s) { return subjectEmpty(s) && s.find(oid::kSubjectAltName); }

Finding sanCriticalWithoutSubject(const Subject& s) {
  // Dereferenced without a null test, which holds only while the row in kLints keeps
  // emptySubjectWithSan as its applicability test.
  const Extension& e = *s.find(oid::kSubjectAltName);
  if (!e.critical) return failure("the subject is empty and the alternative name not critical", s.path(e, ".critical"));
  return pass();
}

// Passes whatever the certificate, because a Subject exists only for a certificate whose subject
// was already read; the function gives e_subject_not_dn a result to report.
Finding subjectIsName(const Subject&) {
  // The inspection reads the subject as a Name or refuses the certificate.
  return pass();
}

// Calls visit(name, path) on each name of the alternative names extension
// Oid, stopping at the first finding that is not a pass; fatal when the
// value did not decode.
// The path is made text only when a finding names it.
struct NamePath {
  // The members are references, and eachAltName builds the object as a temporary for one call of
  // visit. It must not be kept after that call.
  const Subject& s;
  const Extension& e;
  size_t i;
  // The path of the name's alternative (kind: ".dNSName", ...).
  std::string operator+(std::string_view kind) const {
    // For the first name of the extension at index 3 and the kind ".dNSName" this gives
    // "tbsCertificate.extensions[3].extnValue[0].dNSName".
    return s.path(e, ".extnValue[" + std::to_string(i) + "]" + std::string(kind));
  }
  // The implicit conversion lets a check hand the path straight to failure when no particular kind
  // is to be named; the text then ends at the index, as in ".extnValue[0]".
  operator std::string() const { return *this + ""; }  // NOLINT: a finding's path
};

// The loop shared by the checks that judge names one at a time. An extension with an empty list
// passes, since there is nothing to visit; noEntries reports that case. Because the loop ends at
// the first finding, a lint names one offending entry even when several are wrong.
template <const std::string_view& Oid, typename Visit>
Finding eachAltName(const Subject& s, Visit visit) {
  // find gives nullptr for an absent extension and this line does not test for it. Each check
  // built on eachAltName is therefore listed in kLints with present for the same Oid, and a new
  // row has to do the same.
  const Extension& e = *s.find(Oid);
  const auto* names = std::get_if<AltNames>(&e.value);
  if (!names) return unreadable(s, e);
  for (size_t i = 0; i < names->names.size(); ++i) {
    Finding f = visit(names->names[i], NamePath{s, e, i});
    if (f.result != Result::kPass) return f;
  }
  return pass();
}

// Looks at the list itself and so cannot use eachAltName, which passes an empty one. An extension
// that did not decode is reported as unreadable and not as empty.
template <const std::string_view& Oid>
Finding noEntries(const Subject& s) {
  // Needs the extension to be present, as eachAltName does.
  const Extension& e = *s.find(Oid);
  const auto* names = std::get_if<AltNames>(&e.value);
  if (!names) return unreadable(s, e);
  return names->names.empty() ? failure("no name in the extension", s.path(e, ".extnValue")) : pass();
}

template <const std::string_view& Oid>
Finding emptyName(const Subject& s) {
  return eachAltName<Oid>(s, [](const GeneralName& n, const NamePath& path) {
    // The three text kinds keep their content in text, while a directory name is empty when it has
    // no RDN. The remaining kinds are not judged and pass. A name of one space is not empty here;
    // spaceDnsName covers it.
    switch (n.kind) {
      case GeneralName::Kind::kRfc822Name:
      case GeneralName::Kind::kDnsName:
      case GeneralName::Kind::kUniformResourceIdentifier:
        return n.text.empty() ? failure("an empty name", path) : pass();
      case GeneralName::Kind::kDirectoryName:
        return n.directoryName().rdns.empty() ? failure("an empty directory name", path) : pass();
      default:
        return pass();
    }
  });
}

template <const std::string_view& Oid>
Finding spaceDnsName(const Subject& s) {
  return eachAltName<Oid>(s, [](const GeneralName& n, const NamePath& path) {
    // Matches exactly one space. A dNSName of two spaces, or one with a space inside, passes this
    // check.
    return n.kind == GeneralName::Kind::kDnsName && n.text == " "
               ? failure("a dNSName of one space", path + ".dNSName")
               : pass();
  });
}

// Problem selects the one defect this instantiation looks for, so each DNS defect has a lint of
// its own and a name with two defects can fail two lints. As a template argument it can be used in
// the lambda without a capture.
template <const std::string_view& Oid, DnsProblem Problem>
Finding dnsNameProblem(const Subject& s) {
  return eachAltName<Oid>(s, [](const GeneralName& n, const NamePath& path) {
    // An empty dNSName is left to emptyName, so that the label lints do not report the same entry
    // again.
    if (n.kind != GeneralName::Kind::kDnsName || n.text.empty()) return pass();
    // dnsProblem answers with the reason as text, and an empty string means the name does not have
    // this problem.
    const std::string why = dnsProblem(n.text, Problem);
    return why.empty() ? pass() : failure("\"" + n.text + "\": " + why, path + ".dNSName");
  });
}

// Asks for a scheme alone; whether anything follows the colon is uriFormat's question.
template <const std::string_view& Oid>
Finding uriRelative(const Subject& s) {
  return eachAltName<Oid>(s, [](const GeneralName& n, const NamePath& path) {
    if (n.kind != GeneralName::Kind::kUniformResourceIdentifier) return pass();
    return hasUriScheme(n.text) ? pass() : failure("\"" + n.text + "\" has no scheme", path + ".uniformResourceIdentifier");
  });
}

// A URI has a scheme and, after its colon, a scheme-specific part: read
// as written, one character at least.
template <const std::string_view& Oid>
Finding uriFormat(const Subject& s) {
  return eachAltName<Oid>(s, [](const GeneralName& n, const NamePath& path) {
    if (n.kind != GeneralName::Kind::kUniformResourceIdentifier) return pass();
    const size_t colon = n.text.find(':');
    // The order matters. Without a colon, colon is npos and colon + 1 wraps to 0, so a URI without
    // one has to be caught by hasUriScheme, not by the length test. With a scheme, "mailto:" has
    // its colon at 6 and a size of 7, and 7 >= 7 fails; "mailto:a" has a size of 8 and passes.
    if (!hasUriScheme(n.text) || colon + 1 >= n.text.size())
      return failure("\"" + n.text + "\" lacks a scheme or a scheme-specific part", path + ".uniformResourceIdentifier");
    return pass();
  });
}

// Judges the host alone, and a URI from which uriHost takes no host passes. A missing scheme is
// not reported here but by uriRelative and uriFormat.
template <const std::string_view& Oid>
Finding uriHostQualified(const Subject& s) {
  return eachAltName<Oid>(s, [](const GeneralName& n, const NamePath& path) {
    std::string_view host;
    // uriHost fills host when it returns true, and host is read only after that. The kind is
    // tested first, so names of other kinds are not parsed as URIs.
    if (n.kind != GeneralName::Kind::kUniformResourceIdentifier || !uriHost(n.text, host)) return pass();
    return isFqdn(host) || isIpHost(host)
               ? pass()
               : failure("the host of \"" + n.text + "\" is neither a fully qualified domain name nor an IP address",
                         path + ".uniformResourceIdentifier");
  });
}

// Judges the whole text of each rfc822Name with isMailbox; names of other kinds pass.
template <const std::string_view& Oid>
Finding mailboxFormat(const Subject& s) {
  return eachAltName<Oid>(s, [](const GeneralName& n, const NamePath& path) {
    if (n.kind != GeneralName::Kind::kRfc822Name || isMailbox(n.text)) return pass();
    return failure("\"" + n.text + "\" is not a mailbox (local-part@domain)", path + ".rfc822Name");
  });
}

// Checks the URI bases of both subtree lists, permitted before excluded, and returns the first
// that is not fully qualified. Bases of other kinds pass. present<oid::kNameConstraints> in kLints
// guards the lookup.
Finding uriConstraintsQualified(const Subject& s) {
  const Extension& e = *s.find(oid::kNameConstraints);
  const auto* nc = std::get_if<velt::inspect::NameConstraints>(&e.value);
  if (!nc) return unreadable(s, e);
  // Pairs each list with the name it has in a finding's path, so one loop serves both. The lists
  // are held by reference and not copied.
  const struct {
    const std::optional<std::vector<velt::inspect::GeneralSubtree>>& list;
    const char* name;
  } lists[] = {{nc->permitted, "permittedSubtrees"}, {nc->excluded, "excludedSubtrees"}};
  for (const auto& l : lists) {
    // Either list may be absent, and an absent one constrains nothing.
    if (!l.list) continue;
    for (size_t i = 0; i < l.list->size(); ++i) {
      const GeneralName& base = (*l.list)[i].base;
      // Unlike in uriHostQualified, isFqdn is given true as its second argument, because a
      // constraint may begin with a dot to stand for a domain. A finding on the first permitted
      // base has a path ending in ".extnValue.permittedSubtrees[0].base".
      if (base.kind == GeneralName::Kind::kUniformResourceIdentifier && !isFqdn(base.text, true))
        return failure("the URI constraint \"" + base.text + "\" is not a fully qualified domain name",
                       s.path(e, std::string(".extnValue.") + l.name + "[" + std::to_string(i) + "].base"));
    }
  }
  return pass();
}

// Looks for control characters in values of whatever string type: those below 0x20, tab and
// newline among them, DEL at 0x7F, and U+0080 to U+009F in their UTF-8 form.
Finding printableCharacters(const Subject& s) {
  return eachAttribute(s.cert.subject, "subject", "", [](const Attribute& a, const AttributePath& path) {
    if (!a.value) return pass();
    const std::string& t = *a.value;
    for (size_t i = 0; i < t.size(); ++i) {
      // char may be signed, and then a byte such as 0xC2 would be negative: it would count as less
      // than 0x20 and not equal 0xC2.
      const unsigned char c = static_cast<unsigned char>(t[i]);
      // U+0080 to U+009F are written in UTF-8 as C2 80 to C2 9F, so both bytes are needed. C2 85
      // is a control character, while C2 A0, the no-break space, is not. A lone test for 0x80 to
      // 0x9F would also hit the second byte of ordinary letters, such as "À", C3 80. The bound on
      // i + 1 covers a value that ends in C2.
      const bool c1 = c == 0xC2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) >= 0x80 &&
                      static_cast<unsigned char>(t[i + 1]) <= 0x9F;
      if (c < 0x20 || c == 0x7F || c1) return failure("a control character", path);
    }
    return pass();
  });
}

Finding emailInSan(const Subject& s) {
  // May be nullptr, and that is not an error here: without alternative names to compare with, an
  // emailAddress that has a value fails.
  const auto* san = s.value<AltNames>(oid::kSubjectAltName);
  return eachAttribute(s.cert.subject, "subject", oid::kEmailAddress, [san](const Attribute& a, const AttributePath& path) {
    if (!a.value) return pass();
    if (san)
      for (const GeneralName& n : san->names)
        if (n.kind == GeneralName::Kind::kRfc822Name && n.text == *a.value) return pass();
    return failure("the subject's emailAddress " + *a.value + " is not an rfc822Name of the alternative names", path);
  });
}

// Each row holds the lint's description, then its applicability test, then its check. The checks
// listed with nullptr rely on nothing being present; those that dereference a lookup need a test
// that guarantees the extension. One check may serve two rows with different bounds: a givenName
// of 20 characters fails the recommended maximum of 16 and passes the limit of 32768.
const Lint kLints[] = {
    {{"e_ca_subject_field_empty", Family::kRfc, "RFC5280", "RFC 5280: 4.1.2.6", "1999-01-01", "",
      "A CA certificate's subject is a non-empty name."},
     isCa, caSubjectEmpty},
    {{"e_subject_empty_without_san", Family::kRfc, "RFC5280", "RFC 5280: 4.2 & 4.2.1.6", "1999-01-01",
      "", "A certificate with an empty subject names its subject in the alternative names."},
     nullptr, emptyWithoutSan},
    {{"e_ext_san_not_critical_without_subject", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.6",
      "1999-01-01", "", "With an empty subject, the subject alternative name is critical."},
     emptySubjectWithSan, sanCriticalWithoutSubject},
    {{"e_subject_not_dn", Family::kRfc, "RFC5280", "RFC 5280: 4.1.2.6", "1999-01-01", "",
      "The subject is a distinguished name."},
     nullptr, subjectIsName},
    {{"e_subject_dn_country_not_printable_string", Family::kRfc, "RFC5280", "RFC 5280: Appendix A",
      "0000-01-01", "", "The subject's countryName is a PrintableString."},
     subjectHas<oid::kCountryName>, subjectPrintable<oid::kCountryName>},
    {{"e_issuer_dn_country_not_printable_string", Family::kRfc, "RFC5280", "RFC 5280: Appendix A",
      "0000-01-01", "", "The issuer's countryName is a PrintableString."},
     issuerHas<oid::kCountryName>, issuerPrintable<oid::kCountryName>},
    {{"e_subject_dn_serial_number_not_printable_string", Family::kRfc, "RFC5280",
      "RFC 5280: Appendix A", "0000-01-01", "", "The subject's serialNumber is a PrintableString."},
     subjectHas<oid::kSerialNumberAttribute>, subjectPrintable<oid::kSerialNumberAttribute>},
    {{"e_subject_printable_string_badalpha", Family::kRfc, "RFC5280",
      "RFC 5280: Appendix B. ASN.1 Notes", "1999-01-01", "",
      "The subject's PrintableString values hold only PrintableString's characters."},
     nullptr, printableAlphabet},
    {{"e_subject_common_name_max_length", Family::kRfc, "RFC5280", "RFC 5280: A.1", "1999-01-01", "",
      "A commonName has 64 characters at most."},
     subjectHas<oid::kCommonName>, maxLength<oid::kCommonName, 64>},
    {{"e_subject_locality_name_max_length", Family::kRfc, "RFC5280", "RFC 5280: A.1", "1999-01-01",
      "", "A localityName has 128 characters at most."},
     subjectHas<kLocality>, maxLength<kLocality, 128>},
    {{"e_subject_state_name_max_length", Family::kRfc, "RFC5280", "RFC 5280: A.1", "1999-01-01", "",
      "A stateOrProvinceName has 128 characters at most."},
     subjectHas<kState>, maxLength<kState, 128>},
    {{"e_subject_organization_name_max_length", Family::kRfc, "RFC5280", "RFC 5280: A.1",
      "1999-01-01", "", "An organizationName has 64 characters at most."},
     subjectHas<kOrganization>, maxLength<kOrganization, 64>},
    {{"e_subject_organizational_unit_name_max_length", Family::kRfc, "RFC5280", "RFC 5280: A.1",
      "1999-01-01", "", "An organizationalUnitName has 64 characters at most."},
     subjectHas<kOrganizationalUnit>, maxLength<kOrganizationalUnit, 64>},
    {{"e_subject_dn_serial_number_max_length", Family::kRfc, "RFC5280", "RFC 5280: Appendix A",
      "0000-01-01", "", "The subject's serialNumber has 64 characters at most."},
     subjectHas<oid::kSerialNumberAttribute>, maxLength<oid::kSerialNumberAttribute, 64>},
    {{"e_subject_email_max_length", Family::kRfc, "RFC5280", "RFC 5280: A.1", "1999-01-01", "",
      "The subject's emailAddress has 255 characters at most."},
     subjectHas<oid::kEmailAddress>, maxLength<oid::kEmailAddress, 255>},
    {{"e_subject_postal_code_max_length", Family::kRfc, "RFC5280", "RFC 5280: A.1", "1999-01-01", "",
      "A postalCode has 40 characters at most."},
     subjectHas<kPostalCode>, maxLength<kPostalCode, 40>},
    {{"e_subject_given_name_max_length", Family::kRfc, "RFC5280", "RFC 5280: A.1", "1999-01-01", "",
      "A givenName has 32768 characters at most."},
     subjectHas<kGivenName>, maxLength<kGivenName, 32768>},
    {{"e_subject_surname_max_length", Family::kRfc, "RFC5280", "RFC 5280: A.1", "1999-01-01", "",
      "A surname has 32768 characters at most."},
     subjectHas<kSurname>, maxLength<kSurname, 32768>},
    {{"e_subject_street_address_max_length", Family::kRfc, "RFC5280",
      "ITU-T X.520 (02/2001) UpperBounds", "1999-01-01", "",
      "A streetAddress has 128 characters at most."},
     subjectHas<kStreet>, maxLength<kStreet, 128>},
    {{"w_subject_given_name_recommended_max_length", Family::kRfc, "RFC5280",
      "ITU-T Rec. X.411 (11/1988), Annex B Reference Definition of MTS Parameter Upper Bounds",
      "1999-01-01", "", "A givenName should have 16 characters at most."},
     subjectHas<kGivenName>, maxLength<kGivenName, 16>},
    {{"w_subject_surname_recommended_max_length", Family::kRfc, "RFC5280",
      "ITU-T Rec. X.411 (11/1988), Annex B Reference Definition of MTS Parameter Upper Bounds",
      "1999-01-01", "", "A surname should have 40 characters at most."},
     subjectHas<kSurname>, maxLength<kSurname, 40>},
    {{"e_ext_san_no_entries", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.6", "1999-01-01", "",
      "A subject alternative name extension holds one name at least."},
     present<oid::kSubjectAltName>, noEntries<oid::kSubjectAltName>},
    {{"e_ext_ian_no_entries", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.7", "1999-01-01", "",
      "An issuer alternative name extension holds one name at least."},
     present<oid::kIssuerAltName>, noEntries<oid::kIssuerAltName>},
    {{"e_ext_san_empty_name", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.6", "1999-01-01", "",
      "No subject alternative name is empty."},
     present<oid::kSubjectAltName>, emptyName<oid::kSubjectAltName>},
    {{"e_ext_ian_empty_name", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.7", "1999-01-01", "",
      "No issuer alternative name is empty."},
     present<oid::kIssuerAltName>, emptyName<oid::kIssuerAltName>},
    {{"e_ext_san_space_dns_name", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.6", "1999-01-01", "",
      "No subject alternative dNSName is a single space."},
     present<oid::kSubjectAltName>, spaceDnsName<oid::kSubjectAltName>},
    {{"e_ext_ian_space_dns_name", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.6", "1999-01-01", "",
      "No issuer alternative dNSName is a single space."},
     present<oid::kIssuerAltName>, spaceDnsName<oid::kIssuerAltName>},
    {{"e_ext_san_dns_name_too_long", Family::kRfc, "RFC5280", "RFC 5280", "2008-05-01", "",
      "A subject alternative dNSName has 253 characters at most."},
     present<oid::kSubjectAltName>, dnsNameProblem<oid::kSubjectAltName, DnsProblem::kTooLong>},
    {{"e_rfc_dnsname_label_too_long", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.6, citing RFC 1035",
      "2008-05-01", "", "Each label of a subject alternative dNSName has 63 characters at most."},
     present<oid::kSubjectAltName>, dnsNameProblem<oid::kSubjectAltName, DnsProblem::kLabelTooLong>},
    {{"e_rfc_dnsname_empty_label", Family::kRfc, "RFC5280", "RFC5280: 4.2.1.6", "2008-05-01", "",
      "No label of a subject alternative dNSName is empty."},
     present<oid::kSubjectAltName>, dnsNameProblem<oid::kSubjectAltName, DnsProblem::kEmptyLabel>},
    {{"e_ext_san_uri_relative", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.6", "2008-05-01", "",
      "A subject alternative URI is absolute: it has a scheme."},
     present<oid::kSubjectAltName>, uriRelative<oid::kSubjectAltName>},
    {{"e_ext_ian_uri_relative", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.7", "2008-05-01", "",
      "An issuer alternative URI is absolute: it has a scheme."},
     present<oid::kIssuerAltName>, uriRelative<oid::kIssuerAltName>},
    {{"e_ext_san_uri_format_invalid", Family::kRfc, "RFC5280", "RFC5280: 4.2.1.6", "2008-05-01", "",
      "A subject alternative URI has a scheme and a scheme-specific part."},
     present<oid::kSubjectAltName>, uriFormat<oid::kSubjectAltName>},
    {{"e_ext_ian_uri_format_invalid", Family::kRfc, "RFC5280", "RFC5280: 4.2.1.6", "2008-05-01", "",
      "An issuer alternative URI has a scheme and a scheme-specific part."},
     present<oid::kIssuerAltName>, uriFormat<oid::kIssuerAltName>},
    {{"e_ext_san_uri_host_not_fqdn_or_ip", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.7", "2008-05-01",
      "", "A subject alternative URI with an authority names a fully qualified domain or an IP address."},
     present<oid::kSubjectAltName>, uriHostQualified<oid::kSubjectAltName>},
    {{"e_ext_ian_uri_host_not_fqdn_or_ip", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.6", "2008-05-01",
      "", "An issuer alternative URI with an authority names a fully qualified domain or an IP address."},
     present<oid::kIssuerAltName>, uriHostQualified<oid::kIssuerAltName>},
    {{"e_ext_san_rfc822_format_invalid", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.6", "1999-01-01",
      "", "A subject alternative rfc822Name is a bare mailbox, local-part@domain."},
     present<oid::kSubjectAltName>, mailboxFormat<oid::kSubjectAltName>},
    {{"e_ext_ian_rfc822_format_invalid", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.7", "1999-01-01",
      "", "An issuer alternative rfc822Name is a bare mailbox, local-part@domain."},
     present<oid::kIssuerAltName>, mailboxFormat<oid::kIssuerAltName>},
    {{"e_name_constraint_not_fqdn", Family::kRfc, "RFC5280", "RFC 5280: 4.2.1.10", "2008-05-01", "",
      "A URI name constraint is a fully qualified domain name (a leading dot for a domain)."},
     present<oid::kNameConstraints>, uriConstraintsQualified},
    {{"e_subject_dn_not_printable_characters", Family::kRfc, "RFC5280", "RFC 5280: Appendix A",
      "0000-01-01", "", "No subject value holds a control character."},
     nullptr, printableCharacters},
    {{"e_subj_email_not_in_san", Family::kRfc, "RFC5280", "RFC 5280 Section 4.1.2.6", "1999-01-01",
      "", "An emailAddress in the subject is also an rfc822Name of the subject alternative names."},
     subjectHas<oid::kEmailAddress>, emailInSan},
};

}  // namespace

// The one function here visible outside the file. kLints has static storage, so references into it
// stay valid for the whole run.
LintTable rfcNameLints() { return tableOf(kLints); }

}  // namespace velt::lint
