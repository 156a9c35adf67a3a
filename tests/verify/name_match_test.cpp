// Name comparison for chaining and the server identity, as tables.
#include <gtest/gtest.h>

#include <string>

#include "test_chains.h"
#include "velt/verify.h"

namespace velt::test::chains {
namespace {

velt::inspect::Name nameOf(const Bytes& name) {
  der::CertificateParts parts;
  parts.subject = name;
  return inspected(parts.build()).subject;
}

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
  const Row rows[] = {
      {"same octets", one(der::kUtf8, "Root"), one(der::kUtf8, "Root"), true},
      {"case", one(der::kPrintable, "ROOT"), one(der::kUtf8, "root"), true},
      {"inner spaces", one(der::kPrintable, "Velt   Root"), one(der::kPrintable, "Velt Root"), true},
      {"outer spaces", one(der::kUtf8, "  Root "), one(der::kUtf8, "Root"), true},
      {"a space removed", one(der::kUtf8, "VeltRoot"), one(der::kUtf8, "Velt Root"), false},
      {"other text", one(der::kUtf8, "Root A"), one(der::kUtf8, "Root B"), false},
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
  parts.extensions = der::extensions(
      {ext::san({"Host.Example", "*.wild.example", "*.com", "f*.part.example", "xn--bcher-kva.example"},
                {der::hex("C0 00 02 01"), der::hex("20 01 0D B8 00 00 00 00 00 00 00 00 00 00 00 01")})});
  const velt::inspect::Certificate c = inspected(parts.build());
  struct Row {
    const char* reference;
    bool matches;
  };
  const Row rows[] = {
      {"host.example", true},       {"HOST.EXAMPLE", true},      {"host.example.", true},
      {"a.wild.example", true},     {"wild.example", false},     {"a.b.wild.example", false},
      {"example.com", false},       {"foo.part.example", false}, {"xn--bcher-kva.example", true},
      {"192.0.2.1", true},          {"192.0.2.2", false},        {"2001:db8::1", true},
      {"2001:0db8:0::1", true},     {"other.example", false},    {"", false},
      {"bücher.example", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reference);
    EXPECT_EQ(velt::verify::matchesServerName(c, row.reference), row.matches);
  }
  // An address written as a dNSName is no iPAddress.
  der::CertificateParts dnsOnly;
  dnsOnly.extensions = der::extensions({ext::san({"192.0.2.1"})});
  EXPECT_FALSE(velt::verify::matchesServerName(inspected(dnsOnly.build()), "192.0.2.1"));
  // The common name is never used.
  der::CertificateParts cnOnly;
  cnOnly.subject = one(der::kUtf8, "host.example");
  cnOnly.extensions = {};
  EXPECT_FALSE(velt::verify::matchesServerName(inspected(cnOnly.build()), "host.example"));
}

TEST(UsageNames, EkuAndKeyUsageNames) {
  EXPECT_EQ(velt::verify::ekuOid("serverAuth").value_or(""), "1.3.6.1.5.5.7.3.1");
  EXPECT_EQ(velt::verify::ekuOid("OCSPSigning").value_or(""), "1.3.6.1.5.5.7.3.9");
  EXPECT_EQ(velt::verify::ekuOid("1.2.3.4").value_or(""), "1.2.3.4");
  EXPECT_FALSE(velt::verify::ekuOid("serverauth"));
  EXPECT_FALSE(velt::verify::ekuOid("1..2"));
  EXPECT_FALSE(velt::verify::ekuOid("3.1"));
  EXPECT_EQ(velt::verify::keyUsageBit("digitalSignature").value_or(0), 1u);
  EXPECT_EQ(velt::verify::keyUsageBit("decipherOnly").value_or(0), 1u << 8);
  EXPECT_FALSE(velt::verify::keyUsageBit("keySign"));
}

}  // namespace
}  // namespace velt::test::chains
