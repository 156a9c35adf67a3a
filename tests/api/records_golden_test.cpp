// The eight functions' outputs for certificates whose names hold attributes
// of the certificate request's types (values that are no DirectoryString:
// UTF8Strings, key infos and the request's structures), valid and not,
// against tests/golden/records/request_attributes.txt. The text holds every
// output byte for byte: each return code, the record's non-zero rows in hex,
// and each extension as the handle gives it. Local dates are those of UTC+8.
// With VELT_UPDATE_GOLDEN set, the text is written to the golden file
// instead, for review.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "api/api_test_support.h"
#include "support/hex.h"
#include "support/test_files.h"
#include "support/time_zone.h"
#include "velt.h"

namespace velt {
namespace testing {
namespace {

using der::hex;

constexpr const char* kRegToken = "1.3.6.1.5.5.7.5.1.1";
constexpr const char* kAuthenticator = "1.3.6.1.5.5.7.5.1.2";
constexpr const char* kPublicationInfo = "1.3.6.1.5.5.7.5.1.3";
constexpr const char* kArchiveOptions = "1.3.6.1.5.5.7.5.1.4";
constexpr const char* kOldCertId = "1.3.6.1.5.5.7.5.1.5";
constexpr const char* kProtocolEncrKey = "1.3.6.1.5.5.7.5.1.6";
constexpr const char* kUtf8Pairs = "1.3.6.1.5.5.7.5.2.1";
constexpr const char* kCertReq = "1.3.6.1.5.5.7.5.2.2";

struct Input {
  const char* what;
  Bytes der;
};

// One attribute as a whole SEQUENCE: the type's identifier, then the value
// octets as given.
Bytes attribute(const char* type, const Bytes& value) { return der::seq({der::oid(type), value}); }
Bytes attributeOfType(const char* typeHex, const Bytes& value) {
  return der::seq({hex(typeHex), value});
}

// A name of the country and common name, then the given attributes, each in
// an RDN of its own, then an organization.
Bytes nameWith(std::initializer_list<Bytes> attributes) {
  Bytes contents = der::cat({der::rdn({der::attr("2.5.4.6", der::kPrintable, "CN")}),
                             der::rdn({der::attr("2.5.4.3", der::kUtf8, "request.example")})});
  for (const Bytes& a : attributes) der::append(contents, der::set({a}));
  der::append(contents, der::rdn({der::attr("2.5.4.10", der::kPrintable, "Velt Test")}));
  return der::tlv(0x30, contents);
}

// The default certificate with key usage and basic constraints, and the
// given subject or issuer.
Bytes certificate(const Bytes* subject, const Bytes* issuer) {
  der::CertificateParts parts;
  if (subject) parts.subject = *subject;
  if (issuer) parts.issuer = *issuer;
  parts.extensions = der::extensions(
      {der::extension("2.5.29.15", der::boolean(true), hex("03 02 05 A0")),
       der::extension("2.5.29.19", der::boolean(true), hex("30 06 01 01 FF 02 01 03"))});
  return parts.build();
}
Bytes withSubject(std::initializer_list<Bytes> attributes) {
  const Bytes name = nameWith(attributes);
  return certificate(&name, nullptr);
}
Bytes withIssuer(std::initializer_list<Bytes> attributes) {
  const Bytes name = nameWith(attributes);
  return certificate(nullptr, &name);
}

std::vector<Input> inputs() {
  const Bytes utf8 = der::tlv(0x0C, der::bytes("token"));
  const Bytes keyInfo = der::seq({der::algorithm("1.2.840.113549.1.1.1", der::null()),
                                  hex("03 02 00 AA")});
  const Bytes certId = hex("30 06 82 01 61 02 01 01");  // issuer dNSName "a", serial 1
  const Bytes regTokenControl = der::seq({attribute(kRegToken, utf8)});
  const Bytes certRequest = der::seq({der::integer("01"), der::seq({}), regTokenControl});
  return {
      {"regToken", withSubject({attribute(kRegToken, utf8)})},
      {"regToken, the UTF8String's identifier in long form",
       withSubject({attribute(kRegToken, hex("1F 0C 01 61"))})},
      {"regToken, the type not in the shortest form",
       withSubject({attributeOfType("06 0A 2B 06 01 05 05 07 05 01 80 01", utf8)})},
      {"regToken a PrintableString", withSubject({attribute(kRegToken, hex("13 01 61"))})},
      {"regToken a constructed UTF8String",
       withSubject({attribute(kRegToken, hex("2C 03 0C 01 61"))})},
      {"regToken without a value", withSubject({der::seq({der::oid(kRegToken)})})},
      {"regToken with two values", withSubject({der::seq({der::oid(kRegToken), utf8, utf8})})},
      {"regToken in the issuer", withIssuer({attribute(kRegToken, utf8)})},
      {"authenticator, empty", withSubject({attribute(kAuthenticator, hex("0C 00"))})},
      {"utf8Pairs", withSubject({attribute(kUtf8Pairs, der::tlv(0x0C, der::bytes("a?b")))})},
      {"protocolEncrKey", withSubject({attribute(kProtocolEncrKey, keyInfo)})},
      {"protocolEncrKey, its NULL with contents",
       withSubject({attribute(kProtocolEncrKey,
                              der::seq({der::algorithm("1.2.840.113549.1.1.1", hex("05 01 00")),
                                        hex("03 02 00 AA")}))})},
      {"protocolEncrKey a UTF8String", withSubject({attribute(kProtocolEncrKey, utf8)})},
      {"pkiPublicationInfo", withSubject({attribute(kPublicationInfo, hex("30 03 02 01 00"))})},
      {"pkiPublicationInfo with a location",
       withSubject({attribute(kPublicationInfo, hex("30 0C 02 01 01 30 07 30 05 02 01 00 82 00"))})},
      {"pkiPublicationInfo without its action",
       withSubject({attribute(kPublicationInfo, hex("30 00"))})},
      {"pkiPublicationInfo, the type not in the shortest form",
       withIssuer({attributeOfType("06 0A 2B 06 01 05 05 07 05 01 80 03", hex("30 03 02 01 00"))})},
      {"pkiArchiveOptions", withSubject({attribute(kArchiveOptions, hex("A2 03 01 01 FF"))})},
      {"pkiArchiveOptions of no alternative",
       withSubject({attribute(kArchiveOptions, hex("A5 03 01 01 FF"))})},
      {"oldCertID", withSubject({attribute(kOldCertId, certId)})},
      {"oldCertID without its serial", withSubject({attribute(kOldCertId, hex("30 03 82 01 61"))})},
      {"certReq", withSubject({attribute(kCertReq, certRequest)})},
      {"certReq whose control is a PrintableString regToken",
       withSubject({attribute(kCertReq, der::seq({der::integer("01"), der::seq({}),
                                                   der::seq({attribute(kRegToken,
                                                                       hex("13 01 61"))})}))})},
      {"every request type in one name",
       withSubject({attribute(kRegToken, utf8), attribute(kAuthenticator, utf8),
                    attribute(kPublicationInfo, hex("30 03 02 01 00")),
                    attribute(kArchiveOptions, hex("A2 03 01 01 00")),
                    attribute(kOldCertId, certId), attribute(kProtocolEncrKey, keyInfo),
                    attribute(kUtf8Pairs, utf8), attribute(kCertReq, certRequest)})},
  };
}

void appendHex(std::string& text, const void* data, size_t n) {
  text += test::toHex(static_cast<const uint8_t*>(data), n);
}

void appendRecord(std::string& text, const CertInfoRecord& record) {
  constexpr size_t kRow = 32;
  const auto* octets = reinterpret_cast<const uint8_t*>(&record);
  for (size_t at = 0; at < sizeof record; at += kRow) {
    const size_t n = sizeof record - at < kRow ? sizeof record - at : kRow;
    bool zero = true;
    for (size_t i = 0; i < n && zero; ++i) zero = octets[at + i] == 0;
    if (zero) continue;
    text += "  " + std::to_string(at) + ": ";
    appendHex(text, octets + at, n);
    text += "\n";
  }
}

void appendExtensions(std::string& text, CertExtHandle* handle, int32_t count) {
  for (int32_t i = -1; i <= count; ++i) {
    char name[256] = {};
    unsigned char critical = 9;
    int32_t length = -7;
    const int32_t rc = VELT_GetExtAttr(handle, i, sizeof name, name, &critical, &length);
    text += "  [" + std::to_string(i) + "] " + std::to_string(rc) + " " + name + " critical " +
            std::to_string(critical) + " length " + std::to_string(length);
    if (length > 0 && length < (1 << 16)) {
      std::vector<unsigned char> value(static_cast<size_t>(length));
      text += " value " + std::to_string(VELT_GetExtValue(handle, i, length, value.data())) + " ";
      appendHex(text, value.data(), value.size());
    }
    text += "\n";
  }
  // The call before its output is read: the operands of one expression
  // are evaluated in no set order.
  int32_t usage = -3;
  const int32_t usageCode = VELT_GetExtKeyUsage(handle, &usage);
  text += "  keyUsage " + std::to_string(usageCode) + " " + std::to_string(usage) + "\n";
  unsigned char raw[64] = {};
  int32_t rawLength = sizeof raw;
  text += "  rawKeyUsage " + std::to_string(VELT_GetRawKeyUsage(handle, raw, &rawLength)) + " ";
  if (rawLength > 0 && rawLength <= 64) appendHex(text, raw, static_cast<size_t>(rawLength));
  text += "\n";
  BasicConstraintsRecord constraints;
  std::memset(&constraints, 0, sizeof constraints);
  text += "  basicConstraints " +
          std::to_string(VELT_GetExtBasicConstrainits(handle, &constraints)) + " ";
  appendHex(text, &constraints, sizeof constraints);
  text += "\n";
}

std::string outputsOf(const Input& input) {
  std::string text = "== " + std::string(input.what) + "\n";
  auto record = newRecord(0);
  text += "info " + std::to_string(VELT_GetCertInfo(input.der.data(), size32(input.der),
                                                    record.get())) +
          "\n";
  appendRecord(text, *record);
  ScopedHandle handle;
  int32_t count = -1;
  const int32_t rc = handle.open(input.der, &count);
  text += "extensions " + std::to_string(rc) + " count " + std::to_string(count) + "\n";
  if (rc == VELT_OK) appendExtensions(text, handle.get(), count);
  return text;
}

TEST(RecordsGoldenTest, NameAttributesOfRequestTypes) {
  test::ScopedTimeZone zone(test::kUtcPlus8);
  std::string text;
  for (const Input& input : inputs()) text += outputsOf(input);
  const std::string golden =
      std::string(VELT_TEST_DATA_DIR) + "/../golden/records/request_attributes.txt";
  if (std::getenv("VELT_UPDATE_GOLDEN")) {
    std::FILE* f = std::fopen(golden.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  std::string expected;
  ASSERT_TRUE(test::readTextFile(golden, &expected)) << golden;
  EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace testing
}  // namespace velt
