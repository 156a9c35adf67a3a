// The lints of names on variants of the clean certificates, one table per
// family: the subject's attribute order and string types, .onion names,
// reverse-zone names, and internationalised text (A-labels and explicit
// texts in normalisation form C).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lint/lint_drafts.h"
#include "lint/unicode_nfc.h"

namespace {

using namespace velt::test::der;
using namespace velt::test::lint;
using velt::lint::Result;

// Feeds the name lints with subscriber certificates that differ from the clean one in the part
// under test. subjectOf(), naming(), describing() and explicitText() each take that part, change a
// fresh Draft through with() and return the encoded certificate; the tables hand these builders to
// runCases(), which calls them row by row. The tables set passing values beside near misses, so
// that an answer can be traced to a small difference.
constexpr const char* kDc = "0.9.2342.19200300.100.1.25";

// The subscriber with its subject replaced.
Bytes subjectOf(Bytes subject) {
  return with(subscriber(), [&](Draft& d) {
    d.parts.subject = subject;
    // The order lint goes by date: the 2022 row below gets kNE. It does judge certificates of
    // 2024, so here the subject decides the answer.
    d.parts.validity = seq({utcTime("240101000000Z"), utcTime("241231235959Z")});
  });
}

// The order rows want domain components before country, state before locality, and organisation
// before common name: US, Velt, example.com passes, and swapping the last two fails. Order counts
// inside a single RDN too. The encoding rows turn on the string type alone.
TEST(SubjectAttributeLints, Table) {
  runCases({
      {"country, organisation, common name", "e_invalid_subject_rdn_order",
       [] { return subjectOf(simpleName({{"2.5.4.6", "US"}, {"2.5.4.10", "Velt"}, {"2.5.4.3", "example.com"}})); },
       Result::kPass},
      {"domain components first, an unlisted attribute anywhere", "e_invalid_subject_rdn_order",
       [] {
         return subjectOf(name({rdn({attr(kDc, 0x16, "com")}), rdn({attr(kDc, 0x16, "example")}),
                                rdn({attr("2.5.4.5", kPrintable, "1234")}), rdn({attr("2.5.4.6", kPrintable, "US")})}));
       },
       Result::kPass},
      {"common name before organisation", "e_invalid_subject_rdn_order",
       [] { return subjectOf(simpleName({{"2.5.4.6", "US"}, {"2.5.4.3", "example.com"}, {"2.5.4.10", "Velt"}})); },
       Result::kError},
      {"locality before state", "e_invalid_subject_rdn_order",
       [] { return subjectOf(simpleName({{"2.5.4.6", "US"}, {"2.5.4.7", "Boston"}, {"2.5.4.8", "MA"}})); },
       Result::kError},
      {"country after domain component, in one RDN out of order", "e_invalid_subject_rdn_order",
       [] { return subjectOf(name({rdn({attr("2.5.4.6", kPrintable, "US"), attr(kDc, 0x16, "com")})})); },
       Result::kError},
      {"issued before the profile", "e_invalid_subject_rdn_order",
       [] {
         // Built without subjectOf(), which would set the 2024 dates. The common name stands
         // before the country, an error in a later certificate, so kNE shows that the date is
         // asked before the subject.
         return with(subscriber(), [](Draft& d) {
           d.parts.subject = simpleName({{"2.5.4.3", "example.com"}, {"2.5.4.6", "US"}});
           d.parts.validity = seq({utcTime("220101000000Z"), utcTime("221231235959Z")});
         });
       },
       Result::kNE},
      {"PrintableString and UTF8String where allowed", "e_subject_rdns_correct_encoding",
       [] {
         return subjectOf(name({rdn({attr("2.5.4.6", kPrintable, "US")}), rdn({attr("2.5.4.10", 0x0C, "Velt")}),
                                rdn({attr("2.5.4.3", kPrintable, "example.com")})}));
       },
       Result::kPass},
      {"countryName as UTF8String", "e_subject_rdns_correct_encoding",
       [] { return subjectOf(name({rdn({attr("2.5.4.6", 0x0C, "US")})})); }, Result::kError},
      {"commonName as BMPString", "e_subject_rdns_correct_encoding",
       [] {
         // 0x1E is BMPString, two octets to a character, so the text is converted first and the
         // pair is written out with its value already encoded.
         return subjectOf(name({rdn({attr("2.5.4.6", kPrintable, "US")}),
                                rdn({{"2.5.4.3", tlv(0x1E, bmpFromUtf8("example.com"))}})}));
       },
       Result::kError},
      {"domainComponent as PrintableString", "e_subject_rdns_correct_encoding",
       [] { return subjectOf(name({rdn({attr(kDc, kPrintable, "com")})})); }, Result::kError},
      {"serialNumber as UTF8String", "e_subject_rdns_correct_encoding",
       [] { return subjectOf(name({rdn({attr("2.5.4.5", 0x0C, "1234")})})); }, Result::kError},
      {"an attribute the tables do not name, in any type", "e_subject_rdns_correct_encoding",
       [] { return subjectOf(name({rdn({attr("2.5.4.12", 0x1E, std::string("\0T", 2))})})); }, Result::kPass},
  });
}

// The subscriber with one more alternative dNSName.
Bytes naming(const std::string& dnsName, const char* policy = "2.23.140.1.2.1") {
  return with(subscriber(), [&](Draft& d) {
    // Both calls replace what subscriber() set. The first name is an ordinary one, so a finding
    // comes from dnsName, which goes in unchecked and may be malformed. Policy 2.23.140.1.2.1
    // marks domain validation, 2.23.140.1.1 extended validation.
    d.set("2.5.29.17", san({dns("www.example.com"), dns(dnsName)})).set("2.5.29.32", policies(policy));
  });
}

// A version 3 address is 56 base32 characters, 280 bits or 35 octets: a 32-octet key, a 2-octet
// checksum and a version octet. The last two characters, y and d, are 24 and 3, so the final octet
// is 0000 0011, version 3. A version 2 address has 16 characters, 80 bits.
constexpr const char* kV3 = "pg6mmjiyjmcrsslvykfwnntlaru7p5svn6y2ymmju6nubxndf4pscryd.onion";
constexpr const char* kV2 = "3g2upl4pq6kufc4m.onion";

// The first lint judges the form of the name, the second whether the policy suits it. Ending the
// long address in e instead of d makes its version octet 4. The 16-character row ends in 1, but
// base32 has only the digits 2 to 7. The ending counts as a whole label, so myonion gets kNA.
TEST(OnionLints, Table) {
  runCases({
      {"a version 3 address", "e_san_dns_name_onion_invalid", [] { return naming(kV3); }, Result::kPass},
      {"a name under a version 3 address", "e_san_dns_name_onion_invalid",
       [] { return naming(std::string("www.") + kV3); }, Result::kPass},
      {"a version 2 address", "e_san_dns_name_onion_invalid", [] { return naming(kV2); }, Result::kPass},
      {"no address", "e_san_dns_name_onion_invalid", [] { return naming("example.onion"); }, Result::kError},
      {"onion alone", "e_san_dns_name_onion_invalid", [] { return naming("onion"); }, Result::kError},
      {"56 characters of another version", "e_san_dns_name_onion_invalid",
       [] { return naming("pg6mmjiyjmcrsslvykfwnntlaru7p5svn6y2ymmju6nubxndf4pscrye.onion"); }, Result::kError},
      {"16 characters outside base32", "e_san_dns_name_onion_invalid",
       [] { return naming("3g2upl4pq6kufc41.onion"); }, Result::kError},
      {"no onion name", "e_san_dns_name_onion_invalid", [] { return subscriber().build(); }, Result::kNA},
      {"a name ending in onion that is no .onion name", "e_san_dns_name_onion_invalid",
       [] { return naming("myonion"); }, Result::kNA},
      {"version 2 in a DV certificate", "e_san_dns_name_onion_not_ev_cert", [] { return naming(kV2); },
       Result::kError},
      {"version 2 in an EV certificate", "e_san_dns_name_onion_not_ev_cert",
       [] { return naming(kV2, "2.23.140.1.1"); }, Result::kPass},
      {"version 3 in a DV certificate", "e_san_dns_name_onion_not_ev_cert", [] { return naming(kV3); },
       Result::kPass},
  });
}

// One TorServiceDescriptorHash: the URI, the hash algorithm and a hash of
// bits bits.
Bytes descriptor(const std::string& uri, const char* algorithm = "2.16.840.1.101.3.4.2.1", size_t bits = 256) {
  // The BIT STRING starts with 0x00, no unused bits, and then holds bits / 8 octets: 256 gives 32.
  // Keep bits a multiple of 8, as the division drops a remainder. The octets are filler and no
  // digest of a key, so passing rows rest on the algorithm and the length.
  return seq({tlv(0x0C, bytes(uri)), seq({oid(algorithm)}),
              tlv(0x03, cat({Bytes{0x00}, Bytes(bits / 8, 0x5A)}))});
}

// An EV subscriber naming the services, with the descriptors given (none:
// no descriptor extension).
Bytes describing(std::initializer_list<Bytes> names, std::initializer_list<Bytes> descriptors) {
  return with(subscriber(), [&](Draft& d) {
    d.set("2.5.29.17", san(names)).set("2.5.29.32", policies("2.23.140.1.1"));
    // An empty list leaves the extension out; it does not write an empty one.
    if (descriptors.size()) d.set("2.23.140.1.31", ext("2.23.140.1.31", false, seq(descriptors)));
  });
}

// A version 2 service needs a descriptor, and a descriptor must belong to a service among the
// names. The row outside RFC 6234 gives MD5 its true 128 bits, so the algorithm alone is at fault;
// the short hash is the reverse, SHA-256 with 160 bits.
TEST(TorServiceDescriptorLint, Table) {
  constexpr const char* kLint = "e_ext_tor_service_descriptor_hash_invalid";
  const std::string v2Uri = std::string("https://") + kV2;
  runCases({
      {"a version 2 name with its descriptor", kLint, [=] { return describing({dns(kV2)}, {descriptor(v2Uri)}); },
       Result::kPass},
      {"names under the service, one descriptor, a port and a path", kLint,
       [=] {
         // Both names belong to one service, so one descriptor covers them. The URI's capitals,
         // port and path must not hinder the match.
         return describing({dns(std::string("www.") + kV2), dns(std::string("*.") + kV2)},
                           {descriptor(std::string("https://WWW.3G2UPL4PQ6KUFC4M.onion:443/index"))});
       },
       Result::kPass},
      {"every RFC 6234 hash at its length", kLint,
       [=] {
         // SHA-1, SHA-224, SHA-384 and SHA-512 in turn; SHA-256 is the default of descriptor().
         // All four name the same service, so repeated descriptors are accepted.
         return describing({dns(kV2)}, {descriptor(v2Uri, "1.3.14.3.2.26", 160),
                                        descriptor(v2Uri, "2.16.840.1.101.3.4.2.4", 224),
                                        descriptor(v2Uri, "2.16.840.1.101.3.4.2.2", 384),
                                        descriptor(v2Uri, "2.16.840.1.101.3.4.2.3", 512)});
       },
       Result::kPass},
      {"a version 2 name without the extension", kLint, [] { return describing({dns(kV2)}, {}); },
       Result::kError},
      {"a second version 2 service without a descriptor", kLint,
       [=] { return describing({dns(kV2), dns("abcdefghijklmnop.onion")}, {descriptor(v2Uri)}); },
       Result::kError},
      {"a descriptor of a service the names do not hold", kLint,
       [=] { return describing({dns(kV2)}, {descriptor(v2Uri), descriptor("https://abcdefghijklmnop.onion")}); },
       Result::kError},
      {"a descriptor whose URI is no .onion", kLint,
       [=] { return describing({dns(kV2)}, {descriptor(v2Uri), descriptor("https://example.com")}); },
       Result::kError},
      {"a hash algorithm outside RFC 6234", kLint,
       [=] { return describing({dns(kV2)}, {descriptor(v2Uri, "1.2.840.113549.2.5", 128)}); }, Result::kError},
      {"a hash shorter than its algorithm's", kLint,
       [=] { return describing({dns(kV2)}, {descriptor(v2Uri, "2.16.840.1.101.3.4.2.1", 160)}); },
       Result::kError},
      {"an extension that does not decode", kLint,
       [] {
         return with(subscriber(), [](Draft& d) {
           // describing() would leave out an empty list, so the extension is written here by hand:
           // an empty SEQUENCE, answered with kFatal and not kError.
           d.set("2.5.29.17", san({dns(kV2)})).set("2.23.140.1.31", ext("2.23.140.1.31", false, seq({})));
         });
       },
       Result::kFatal},
      {"a version 3 name needs no descriptor", kLint, [] { return describing({dns(kV3)}, {}); }, Result::kNA},
      {"no onion name", kLint, [] { return subscriber().build(); }, Result::kNA},
  });
}

TEST(ReverseZoneLints, Table) {
  // One hex digit to a label, last digit first: read from the right, this is 2001:db8::1, and the
  // next one is 2001:4860::1.
  const std::string v6Documentation = "1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa";
  const std::string v6Public = "1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.6.8.4.1.0.0.2.ip6.arpa";
  runCases({
      {"a private IPv4 address", "e_subject_contains_reserved_arpa_ip",
       [] { return naming("1.0.0.10.in-addr.arpa"); }, Result::kError},
      {"a public IPv4 address", "e_subject_contains_reserved_arpa_ip",
       [] { return naming("8.8.8.8.in-addr.arpa."); }, Result::kPass},
      {"the documentation IPv6 block", "e_subject_contains_reserved_arpa_ip",
       [=] { return naming(v6Documentation); }, Result::kError},
      {"a public IPv6 address", "e_subject_contains_reserved_arpa_ip", [=] { return naming(v6Public); },
       Result::kPass},
      {"a partial name is left to the other lint", "e_subject_contains_reserved_arpa_ip",
       [] { return naming("10.in-addr.arpa"); }, Result::kPass},
      {"a whole IPv4 name", "w_subject_contains_malformed_arpa_ip", [] { return naming("8.8.8.8.IN-ADDR.ARPA"); },
       Result::kPass},
      {"three IPv4 labels", "w_subject_contains_malformed_arpa_ip", [] { return naming("8.8.8.in-addr.arpa"); },
       Result::kWarn},
      {"five IPv4 labels", "w_subject_contains_malformed_arpa_ip", [] { return naming("1.8.8.8.8.in-addr.arpa"); },
       Result::kWarn},
      {"a leading zero", "w_subject_contains_malformed_arpa_ip", [] { return naming("08.8.8.8.in-addr.arpa"); },
       Result::kWarn},
      {"an octet above 255", "w_subject_contains_malformed_arpa_ip", [] { return naming("256.8.8.8.in-addr.arpa"); },
       Result::kWarn},
      {"the zone alone", "w_subject_contains_malformed_arpa_ip", [] { return naming("ip6.arpa"); }, Result::kWarn},
      {"a whole IPv6 name", "w_subject_contains_malformed_arpa_ip", [=] { return naming(v6Public); },
       Result::kPass},
      {"an IPv6 label of two digits", "w_subject_contains_malformed_arpa_ip",
       [=] { return naming("10." + v6Public.substr(4)); }, Result::kWarn},
      {"a name outside the reverse zones", "w_subject_contains_malformed_arpa_ip",
       [] { return naming("in-addr.arpa.example.com"); }, Result::kPass},
  });
}

// A policy with a user notice of the explicitText element text.
Bytes explicitText(const Bytes& text) {
  return with(subscriber(), [&](Draft& d) {
    d.set("2.5.29.32", ext("2.5.29.32", false,
                           seq({seq({oid("2.23.140.1.2.1"),
                                     seq({seq({oid("1.3.6.1.5.5.7.2.2"), seq({text})})})})})));
  });
}

TEST(InternationalTextLints, Table) {
  if (!velt::lint::haveNormalization()) GTEST_SKIP() << "built without the Unicode character database";
  // xn--bcher-kva holds the single character U+00FC, while the bucher label keeps a plain u and a
  // combining mark. In UTF-8, C3 A9 is U+00E9; e followed by CC 81 is e with U+0301, which form C
  // joins into U+00E9. With an underscore for its last hyphen, bcher_kva has no delimiter, so the
  // underscore is read as a Punycode digit and fails.
  runCases({
      {"an A-label in form C", "e_international_dns_name_not_nfc", [] { return naming("xn--bcher-kva.example"); },
       Result::kPass},
      {"an A-label of a base and a combining mark", "e_international_dns_name_not_nfc",
       [] { return naming("www.xn--bucher-xyd.example"); }, Result::kError},
      {"no A-label", "e_international_dns_name_not_nfc", [] { return subscriber().build(); }, Result::kNA},
      {"an A-label that is Punycode", "e_international_dns_name_not_unicode",
       [] { return naming("xn--bcher-kva.example"); }, Result::kPass},
      {"an A-label with a character outside the digits", "e_international_dns_name_not_unicode",
       [] { return naming("xn--bcher_kva.example"); }, Result::kError},
      {"an A-label of a surrogate", "e_international_dns_name_not_unicode", [] { return naming("xn--ib9b.example"); },
       Result::kError},
      {"an A-label in capitals", "e_international_dns_name_not_unicode", [] { return naming("XN--BCHER-KVA.example"); },
       Result::kPass},
      {"UTF8String in form C", "w_ext_cert_policy_explicit_text_not_nfc",
       [] { return explicitText(tlv(0x0C, bytes("\xC3\xA9t\xC3\xA9"))); }, Result::kPass},
      {"UTF8String decomposed", "w_ext_cert_policy_explicit_text_not_nfc",
       [] { return explicitText(tlv(0x0C, bytes("e\xCC\x81t\xC3\xA9"))); }, Result::kWarn},
      {"BMPString decomposed", "w_ext_cert_policy_explicit_text_not_nfc",
       [] { return explicitText(tlv(0x1E, bmpFromUtf8("e\xCC\x81t\xC3\xA9"))); }, Result::kWarn},
      {"VisibleString is not asked", "w_ext_cert_policy_explicit_text_not_nfc",
       [] { return explicitText(tlv(0x1A, bytes("plain"))); }, Result::kNA},
  });
}

}  // namespace
