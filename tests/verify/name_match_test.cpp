// Name comparison for chaining and the server identity, as tables.
#include <gtest/gtest.h>

#include <string>

#include "test_chains.h"
#include "verify/path_checks.h"
#include "velt/verify.h"

namespace velt::test::chains {
namespace {

// The name goes through a whole certificate and the inspector, so the comparison gets it in the
// form it has in a chain.
velt::inspect::Name nameOf(const Bytes& name) {
  der::CertificateParts parts;
  parts.subject = name;
  return inspected(parts.build()).subject;
}

// A name of one RDN with one common name; the tag chooses the string type of the value, so the
// same text can be compared across types.
Bytes one(uint8_t tag, const std::string& value) {
  return der::name({der::rdn({der::attr("2.5.4.3", tag, value)})});
}

TEST(NameMatch, Rfc4518PreparationOfPrintableAndUtf8) {
  struct Row {
    const char* name;
    Bytes a;
    Bytes b;
    bool same;
  };
  // PrintableString and UTF8String values are compared without outer spaces, with inner runs of
  // spaces reduced to one and with case folded; a space is not dropped altogether, so VeltRoot
  // differs from Velt Root. Folding goes beyond ASCII: C3 89 and C3 A9 are the two cases of one
  // letter. IA5String values get no folding. Names must agree in their number of RDNs, while the
  // attributes inside one RDN may come in any order.
  const Row rows[] = {
      {"same octets", one(der::kUtf8, "Root"), one(der::kUtf8, "Root"), true},
      {"case", one(der::kPrintable, "ROOT"), one(der::kUtf8, "root"), true},
      {"inner spaces", one(der::kPrintable, "Velt   Root"), one(der::kPrintable, "Velt Root"), true},
      {"outer spaces", one(der::kUtf8, "  Root "), one(der::kUtf8, "Root"), true},
      {"a space removed", one(der::kUtf8, "VeltRoot"), one(der::kUtf8, "Velt Root"), false},
      {"other text", one(der::kUtf8, "Root A"), one(der::kUtf8, "Root B"), false},
      {"Latin-1 case", one(der::kUtf8, "\xC3\x89" "COLE"), one(der::kUtf8, "\xC3\xA9" "cole"), true},
      {"Latin Extended-A pairs", one(der::kUtf8, "\xC5\x81\xC3\xB3" "d\xC5\xBA"),
       one(der::kUtf8, "\xC5\x82\xC3\xB3" "d\xC5\xBA"), true},
      {"Greek case", one(der::kUtf8, "\xCE\xA3\xCE\x91"), one(der::kUtf8, "\xCF\x83\xCE\xB1"), true},
      {"Cyrillic case", one(der::kUtf8, "\xD0\x9C\xD0\x98\xD0\xA0"),
       one(der::kUtf8, "\xD0\xBC\xD0\xB8\xD1\x80"), true},
      {"Cyrillic Io", one(der::kUtf8, "\xD0\x81"), one(der::kUtf8, "\xD1\x91"), true},
      {"other letters differ", one(der::kUtf8, "\xC3\xA9" "cole"), one(der::kUtf8, "ecole"), false},
      {"IA5 compared by octets", one(der::kIa5, "ROOT"), one(der::kIa5, "root"), false},
      {"other attribute type",
       der::name({der::rdn({der::attr("2.5.4.10", der::kUtf8, "Root")})}), one(der::kUtf8, "Root"),
       false},
      {"more RDNs",
       der::name({der::rdn({der::attr("2.5.4.3", der::kUtf8, "Root")}),
                  der::rdn({der::attr("2.5.4.10", der::kUtf8, "O")})}),
       one(der::kUtf8, "Root"), false},
      {"multi-valued RDN in another order",
       der::name({der::rdn({der::attr("2.5.4.3", der::kUtf8, "R"), der::attr("2.5.4.10", der::kUtf8, "O")})}),
       der::name({der::rdn({der::attr("2.5.4.10", der::kUtf8, "o"), der::attr("2.5.4.3", der::kUtf8, "r")})}),
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(velt::verify::sameName(nameOf(row.a), nameOf(row.b)), row.same);
  }
}

TEST(ServerIdentity, DnsWildcardsAndAddresses) {
  der::CertificateParts parts;
  // One certificate carries all the patterns, so a true row means that some entry matched and a
  // false row that none did. The two iPAddress entries hold 4 and 16 octets, one for each address
  // family.
  parts.extensions = der::extensions(
      {ext::san({"Host.Example", "*.wild.example", "*.com", "f*.part.example", "xn--bcher-kva.example",
                 "*.xn--bcher-kva.example", "*.UPPER.WILD.EXAMPLE", "dot.example.", "*.dotwild.example.",
                 "a.*.example", "**.double.example", "*", "*."},
                {der::hex("C0 00 02 01"), der::hex("20 01 0D B8 00 00 00 00 00 00 00 00 00 00 00 01")})});
  const velt::inspect::Certificate c = inspected(parts.build());
  struct Row {
    const char* reference;
    bool matches;
  };
  // A wildcard stands for exactly one whole leftmost label: a.wild.example matches, while
  // wild.example and a.b.wild.example do not. A single label after the star is too few, so *.com
  // does not take example.com, and the entries with f*, ** or an inner star match nothing here.
  // Case and one trailing dot are ignored on both sides, but two dots are not. Addresses compare
  // by octets, so different spellings of one IPv6 address agree, and an IPv4-mapped one does not
  // equal the 4-octet entry.
  const Row rows[] = {
      {"host.example", true},       {"HOST.EXAMPLE", true},      {"host.example.", true},
      {"a.wild.example", true},     {"wild.example", false},     {"a.b.wild.example", false},
      {"example.com", false},       {"foo.part.example", false}, {"xn--bcher-kva.example", true},
      {"192.0.2.1", true},          {"192.0.2.2", false},        {"2001:db8::1", true},
      {"2001:0db8:0::1", true},     {"other.example", false},    {"", false},
      {"bücher.example", false},
      // A wildcard over an A-label's parent, and an A-label it stands for.
      {"a.xn--bcher-kva.example", true},  {"xn--bcher-kva.wild.example", true},
      // Case, the root's dot on the presented side, the wildcard's forms.
      {"A.Upper.Wild.Example", true},     {"dot.example", true},       {"a.dotwild.example.", true},
      {"host.example..", false},          {"a.mid.example", false},    {"ab.double.example", false},
      {"b.example", false},               {"2001:DB8::1", true},       {"::ffff:192.0.2.1", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reference);
    EXPECT_EQ(velt::verify::matchesServerName(c, row.reference), row.matches);
  }
  // An address written as a dNSName is no iPAddress.
  der::CertificateParts dnsOnly;
  // A reference that reads as an address is held against iPAddress entries only, so a dNSName with
  // the very same text does not help.
  dnsOnly.extensions = der::extensions({ext::san({"192.0.2.1"})});
  EXPECT_FALSE(velt::verify::matchesServerName(inspected(dnsOnly.build()), "192.0.2.1"));
  // The common name is never used.
  der::CertificateParts cnOnly;
  cnOnly.subject = one(der::kUtf8, "host.example");
  // With no extensions there is no subject alternative name at all, the case in which a fallback
  // to the common name would show; the answer stays false.
  cnOnly.extensions = {};
  EXPECT_FALSE(velt::verify::matchesServerName(inspected(cnOnly.build()), "host.example"));
}

TEST(UsageNames, EkuAndKeyUsageNames) {
  // value_or turns an unknown name into an empty string, so a miss shows as a failed comparison
  // and no empty optional is read.
  EXPECT_EQ(velt::verify::ekuOid("serverAuth").value_or(""), "1.3.6.1.5.5.7.3.1");
  EXPECT_EQ(velt::verify::ekuOid("OCSPSigning").value_or(""), "1.3.6.1.5.5.7.3.9");
  // A well-formed dotted identifier is passed through unchanged, so a usage without a known name
  // can still be given.
  EXPECT_EQ(velt::verify::ekuOid("1.2.3.4").value_or(""), "1.2.3.4");
  // Names are matched in their exact case. Dotted text must be well formed: 1..2 has an empty arc,
  // and a first arc can only be 0, 1 or 2.
  EXPECT_FALSE(velt::verify::ekuOid("serverauth"));
  EXPECT_FALSE(velt::verify::ekuOid("1..2"));
  EXPECT_FALSE(velt::verify::ekuOid("3.1"));
  // Bit n of the key usage is returned as 1 << n: digitalSignature is bit 0 and gives 1,
  // decipherOnly is bit 8 and gives 256. The fallback 0 is no bit, so it cannot pass for a found
  // name.
  EXPECT_EQ(velt::verify::keyUsageBit("digitalSignature").value_or(0), 1u);
  EXPECT_EQ(velt::verify::keyUsageBit("decipherOnly").value_or(0), 1u << 8);
  EXPECT_FALSE(velt::verify::keyUsageBit("keySign"));
}

}  // namespace
}  // namespace velt::test::chains

namespace velt::test::chains {
namespace {

// nameConstraintFault against one certificate's names.
std::string faultOf(const Bytes& subject, const Bytes& sanExtension, const Bytes& constraints) {
  // Two certificates are built, one with the names under test and one with the constraints, as in
  // a chain where an issuer's constraints bind what is below it.
  der::CertificateParts parts;
  parts.subject = subject;
  parts.extensions = der::extensions({sanExtension});
  const auto c = inspected(parts.build());
  der::CertificateParts issuer;
  issuer.extensions = der::extensions({constraints});
  // The constraints are the only extension given, so they are looked up at index 0. std::get
  // throws if the inspector did not read them as name constraints, which fails the test at once.
  const auto nc = std::get<velt::inspect::NameConstraints>(inspected(issuer.build()).extensions[0].value);
  const auto fault = velt::verify::nameConstraintFault(0, c, nc);
  // An empty text stands for no fault, which lets a row state both outcomes in one field.
  return fault ? fault->code : "";
}

// A leading dot takes only names below the domain, in DNS, e-mail and URI constraints alike.
// Without the dot the forms differ: a DNS constraint takes the domain and everything below it,
// while an e-mail or URI constraint takes that host alone.
TEST(NameConstraints, FormsAndTheirMatchingRules) {
  const Bytes subject = cn("x");
  auto email = [](const std::string& a) {
    // 0x81 is [1], the rfc822Name form of a GeneralName, and 0x86 further down is [6], the URI
    // form. Both are tagged implicitly, so the text follows the length directly.
    return der::extension("2.5.29.17", {}, der::seq({der::tlv(0x81, der::bytes(a))}));
  };
  auto emailNc = [](const std::string& b, bool excluded = false) {
    const Bytes n = der::tlv(0x81, der::bytes(b));
    // The first list holds the permitted subtrees and the second the excluded ones.
    return excluded ? ext::nameConstraints({}, {n}) : ext::nameConstraints({n});
  };
  auto uri = [](const std::string& u) {
    return der::extension("2.5.29.17", {}, der::seq({der::tlv(0x86, der::bytes(u))}));
  };
  auto uriNc = [](const std::string& b, bool excluded = false) {
    const Bytes n = der::tlv(0x86, der::bytes(b));
    return excluded ? ext::nameConstraints({}, {n}) : ext::nameConstraints({n});
  };
  // otherName: a UPN (1.3.6.1.4.1.311.20.2.3) as UTF8String.
  const Bytes otherName =
      der::tlv(0xA0, der::cat({der::oid("1.3.6.1.4.1.311.20.2.3"),
                               der::explicitTag(0, der::tlv(0x0C, der::bytes("me@example.com")))}));
  struct Row {
    const char* name;
    Bytes san;
    Bytes constraints;
    const char* code;
  };
  // An address subtree is an address and a mask of equal length: 0A 01 02 03 masked with FF 00 00
  // 00 gives 0A 00 00 00 and lies within. Constraints bind only names of their own form, so a DNS
  // constraint leaves an address alone; IPv4 and IPv6 count as one form, so an IPv4 address fails
  // against an IPv6 subtree alone. A wildcard is treated as a set of names: an exclusion applies
  // if it takes any of them, a permission only if it covers them all.
  const Row rows[] = {
      {"dns equal", ext::san({"Example.com"}), ext::nameConstraints({ext::dnsName("example.COM")}), ""},
      {"dns below", ext::san({"a.b.example.com"}), ext::nameConstraints({ext::dnsName("example.com")}), ""},
      {"dns label boundary", ext::san({"badexample.com"}), ext::nameConstraints({ext::dnsName("example.com")}),
       "name-constraints-violated"},
      {"dns leading dot takes only below", ext::san({"example.com"}),
       ext::nameConstraints({ext::dnsName(".example.com")}), "name-constraints-violated"},
      {"dns leading dot below", ext::san({"a.example.com"}), ext::nameConstraints({ext::dnsName(".example.com")}),
       ""},
      {"dns any of several", ext::san({"a.example.org"}),
       ext::nameConstraints({ext::dnsName("example.com"), ext::dnsName("example.org")}), ""},
      {"dns every name checked", ext::san({"a.example.com", "b.example.net"}),
       ext::nameConstraints({ext::dnsName("example.com")}), "name-constraints-violated"},
      {"ip in v4 prefix", ext::san({}, {der::hex("0A 01 02 03")}),
       ext::nameConstraints({ext::ipName("0A 00 00 00 FF 00 00 00")}), ""},
      {"ip outside v4 prefix", ext::san({}, {der::hex("0B 01 02 03")}),
       ext::nameConstraints({ext::ipName("0A 00 00 00 FF 00 00 00")}), "name-constraints-violated"},
      {"ip v4 against a v6 subtree only", ext::san({}, {der::hex("0A 01 02 03")}),
       ext::nameConstraints({ext::ipName("20 01 0D B8 00 00 00 00 00 00 00 00 00 00 00 00 "
                                         "FF FF FF FF 00 00 00 00 00 00 00 00 00 00 00 00")}),
       "name-constraints-violated"},
      {"ip excluded", ext::san({}, {der::hex("0A 01 02 03")}),
       ext::nameConstraints({}, {ext::ipName("0A 01 00 00 FF FF 00 00")}), "name-constraints-violated"},
      {"email mailbox", email("Me@Example.com"), emailNc("Me@example.com"), ""},
      {"email mailbox other local part", email("you@example.com"), emailNc("me@example.com"),
       "name-constraints-violated"},
      {"email host", email("me@example.com"), emailNc("EXAMPLE.com"), ""},
      {"email host not below", email("me@a.example.com"), emailNc("example.com"), "name-constraints-violated"},
      {"email domain below", email("me@a.example.com"), emailNc(".example.com"), ""},
      {"email excluded", email("me@example.com"), emailNc("example.com", true), "name-constraints-violated"},
      {"uri host equal", uri("https://user@Example.com:8443/a?b"), uriNc("example.com"), ""},
      {"uri host constraint takes that host alone", uri("https://a.example.com/"),
       uriNc("example.com"), "name-constraints-violated"},
      {"uri domain below", uri("https://a.example.com/"), uriNc(".example.com"), ""},
      {"uri domain not the host itself", uri("https://example.com/"), uriNc(".example.com"),
       "name-constraints-violated"},
      {"uri without authority", uri("urn:example:thing"), uriNc("example.com"),
       "name-constraints-violated"},
      {"uri with an IPv4 host", uri("https://192.0.2.1/"), uriNc("example.com"),
       "name-constraints-violated"},
      {"uri with an IPv6 host", uri("https://[2001:db8::1]/"), uriNc("example.com"),
       "name-constraints-violated"},
      {"uri excluded", uri("https://example.com/"), uriNc("example.com", true),
       "name-constraints-violated"},
      {"uri excluded elsewhere", uri("https://example.org/"), uriNc("example.com", true), ""},
      // A mask that is no prefix is no CIDR range: the subtree cannot be
      // held to, as browsers and pyca/cryptography refuse it.
      {"ip non-contiguous mask", ext::san({}, {der::hex("0A 05 02 07")}),
       ext::nameConstraints({ext::ipName("0A 00 02 00 FF 00 FF 00")}), "name-constraints-violated"},
      {"ip non-contiguous mask, no address to hold to it", ext::san({"example.com"}),
       ext::nameConstraints({ext::ipName("0A 00 02 00 FF 00 FF 00")}), ""},
      {"ip outside a non-contiguous mask", ext::san({}, {der::hex("0A 05 03 07")}),
       ext::nameConstraints({ext::ipName("0A 00 02 00 FF 00 FF 00")}), "name-constraints-violated"},
      {"ip v6 in prefix", ext::san({}, {der::hex("20 01 0D B8 00 00 00 00 00 00 00 00 00 00 00 01")}),
       ext::nameConstraints({ext::ipName("20 01 0D B8 00 00 00 00 00 00 00 00 00 00 00 00 "
                                         "FF FF FF FF 00 00 00 00 00 00 00 00 00 00 00 00")}),
       ""},
      {"ip v6 against a v4 subtree only",
       ext::san({}, {der::hex("20 01 0D B8 00 00 00 00 00 00 00 00 00 00 00 01")}),
       ext::nameConstraints({ext::ipName("0A 00 00 00 FF 00 00 00")}), "name-constraints-violated"},
      {"dns excluded one label a wildcard stands for", ext::san({"*.example.com"}),
       ext::nameConstraints({}, {ext::dnsName("a.example.com")}), "name-constraints-violated"},
      {"dns excluded below what a wildcard stands for", ext::san({"*.example.com"}),
       ext::nameConstraints({}, {ext::dnsName(".a.example.com")}), ""},
      {"dns permitted wildcard within", ext::san({"*.example.com"}),
       ext::nameConstraints({ext::dnsName("example.com")}), ""},
      {"dns permitted wildcard wider than the subtree", ext::san({"*.example.com"}),
       ext::nameConstraints({ext::dnsName("a.example.com")}), "name-constraints-violated"},
      {"dns empty excluded takes every name", ext::san({"example.com"}),
       ext::nameConstraints({}, {ext::dnsName("")}), "name-constraints-violated"},
      {"otherName constrained and present",
       der::extension("2.5.29.17", {}, der::seq({otherName})),
       ext::nameConstraints({otherName}), "unsupported-name-constraints"},
      {"otherName constrained, absent", ext::san({"example.com"}),
       ext::nameConstraints({otherName}), ""},
      {"directory name folded", ext::san({"example.com"}),
       ext::nameConstraints({ext::directoryName(cn("X"))}), ""},
      {"dns constraint leaves ip alone", ext::san({}, {der::hex("0A 01 02 03")}),
       ext::nameConstraints({ext::dnsName("example.com")}), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(faultOf(subject, row.san, row.constraints), row.code);
  }
  // A thousand and twenty-five names against as many subtrees pass the
  // budget of comparisons: refused, not worked through.
  Bytes names, subtrees;
  // No name under example.com falls in a subtree such as d0.example, so the first name alone would
  // already be a violation. The other code shows that the 1025 * 1025 = 1,050,625 pairs are held
  // against the budget before such a result is given.
  for (int i = 0; i < 1025; ++i) {
    der::append(names, ext::dnsName("h" + std::to_string(i) + ".example.com"));
    // A subtree is a SEQUENCE around its GeneralName, whereas the alternative names are listed
    // bare.
    der::append(subtrees, der::seq({ext::dnsName("d" + std::to_string(i) + ".example")}));
  }
  // A0 is the [0] that marks permitted subtrees, and the tag 0x30 wraps the collected names into
  // one SEQUENCE.
  EXPECT_EQ(faultOf(subject, der::extension("2.5.29.17", {}, der::tlv(0x30, names)),
                    der::extension("2.5.29.30", der::boolean(true),
                                   der::seq({der::tlv(0xA0, subtrees)}))),
            "budget-exhausted");
  // The subject's emailAddress attribute is an rfc822Name too.
  const Bytes withEmail = der::name({der::rdn({der::attr("1.2.840.113549.1.9.1", der::kIa5, "me@other.com")})});
  // The only alternative name is a DNS name, which an e-mail constraint does not bind, so the
  // fault can come only from the address in the subject.
  EXPECT_EQ(faultOf(withEmail, ext::san({"a.example.com"}), emailNc("example.com")),
            "name-constraints-violated");
}

}  // namespace
}  // namespace velt::test::chains
