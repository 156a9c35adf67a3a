// The velt tool's own pieces: its base64 decoder (the text codec the library
// calls for PEM), the GB to UTF-8 conversion and the extraction of
// certificates from PEM bundles.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/asn1_errors.h"
#include "support/hex.h"
#include "velt/base64.h"
#include "velt/certificates.h"
#include "velt/pem_blocks.h"
#include "velt/text_convert.h"

namespace velt_tool {
namespace {

std::vector<uint8_t> bytesOf(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> readExample(const char* name) {
  std::ifstream f(std::string(VELT_EXAMPLES_DIR) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Lower-case hex without spaces, the form of the rows below.
std::string hex(const std::vector<uint8_t>& v) {
  std::string s = velt::test::toHex(v, "");
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// ---- base64 -------------------------------------------------------------

struct Base64Row {
  const char* name;
  std::string text;
  int32_t status;
  const char* hexOut;  // expected octets when status is 0
};

TEST(Base64Decode, Table) {
  const Base64Row rows[] = {
      {"empty", "", 0, ""},
      {"one octet padded", "QQ==", 0, "41"},
      {"two octets padded", "QUI=", 0, "4142"},
      {"three octets", "QUJD", 0, "414243"},
      {"unpadded tail", "QUI", 0, "4142"},
      {"white space and line breaks", " QU\r\nJD\tRA==\n", 0, "41424344"},
      {"all of the alphabet's high values", "+/+/", 0, "fbffbf"},
      {"character outside the alphabet", "QU!D", kBase64BadCharacter, nullptr},
      {"url-safe alphabet is not base64", "QU-D", kBase64BadCharacter, nullptr},
      {"zero octet", std::string("QU\0D", 4), kBase64BadCharacter, nullptr},
      {"padding too early", "Q===", kBase64BadPadding, nullptr},
      {"padding at the start", "=QUI", kBase64BadPadding, nullptr},
      {"data after padding", "QQ==QUJD", kBase64BadPadding, nullptr},
      {"one pad short", "QQ=", kBase64BadPadding, nullptr},
      {"three pads", "QQ===", kBase64BadPadding, nullptr},
      {"lone final character", "QUJDR", kBase64BadPadding, nullptr},
  };
  for (const Base64Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string& text = row.text;
    std::vector<uint8_t> out(64, 0xEE);
    int32_t length = static_cast<int32_t>(out.size());
    const int32_t status = base64Decode(reinterpret_cast<const uint8_t*>(text.data()),
                                        static_cast<int32_t>(text.size()), out.data(), &length);
    EXPECT_EQ(status, row.status);
    if (row.status == 0) {
      out.resize(static_cast<size_t>(length));
      EXPECT_EQ(hex(out), row.hexOut);
    }
  }
}

TEST(Base64Decode, NeverWritesBeyondTheRoom) {
  const std::string text = "QUJDREVG";  // six octets
  for (int32_t room = 0; room < 6; ++room) {
    SCOPED_TRACE(room);
    std::vector<uint8_t> out(8, 0xEE);
    int32_t length = room;
    EXPECT_EQ(base64Decode(reinterpret_cast<const uint8_t*>(text.data()),
                           static_cast<int32_t>(text.size()), out.data(), &length),
              kBase64NoRoom);
    for (size_t i = static_cast<size_t>(room); i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE);
  }
  std::vector<uint8_t> out(6);
  int32_t length = 6;
  EXPECT_EQ(base64Decode(reinterpret_cast<const uint8_t*>(text.data()),
                         static_cast<int32_t>(text.size()), out.data(), &length),
            0);
  EXPECT_EQ(length, 6);
}

// ---- GB to UTF-8 --------------------------------------------------------

TEST(TextConvert, GbTextBecomesUtf8) {
  struct Row {
    const char* name;
    std::string gb;
    std::string utf8;
  };
  const Row rows[] = {
      {"ASCII unchanged", "Velt Samples", "Velt Samples"},
      {"Chinese", "\xB2\xE2\xCA\xD4\xD6\xA4\xCA\xE9",
       "\xE6\xB5\x8B\xE8\xAF\x95\xE8\xAF\x81\xE4\xB9\xA6"},
      {"mixed", "CN \xB1\xB1\xBE\xA9", "CN \xE5\x8C\x97\xE4\xBA\xAC"},
      {"octet outside the code page",
       "a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"lead octet cut off at the end", "a\xB1", "a\xEF\xBF\xBD"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(utf8Text(row.gb), row.utf8);
  }
}

// ---- PEM extraction -----------------------------------------------------

TEST(ExtractCertificates, ClassifiesContent) {
  EXPECT_EQ(classifyContent({}), ContentKind::kEmpty);
  EXPECT_EQ(classifyContent(bytesOf("\x30\x03\x02\x01\x05")), ContentKind::kDer);
  EXPECT_EQ(classifyContent(bytesOf("hello")), ContentKind::kUnknown);
  EXPECT_EQ(
      classifyContent(bytesOf("-----BEGIN PRIVATE KEY-----\nAA==\n-----END PRIVATE KEY-----\n")),
      ContentKind::kPemWithoutCertificates);
  // A BEGIN marker without its closing dashes on the line is no armour.
  EXPECT_EQ(classifyContent(bytesOf("-----BEGIN CERTIFICATE\n-----")), ContentKind::kUnknown);
}

TEST(ExtractCertificates, BundleWithOtherBlocksAndAMissingEnd) {
  const std::vector<uint8_t> ca = readExample("ca.pem");
  const std::vector<uint8_t> rsa = readExample("rsa.pem");
  const std::vector<uint8_t> rsaDer = readExample("rsa.der");
  ASSERT_FALSE(ca.empty());
  ASSERT_FALSE(rsaDer.empty());

  std::string text(ca.begin(), ca.end());
  text += "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n";
  // The END line of this block is missing: the runtime's armour scan says so
  // and the next block is still read.
  std::string cut(ca.begin(), ca.end());
  cut = cut.substr(0, cut.find("-----END"));
  text += cut;
  text += std::string(rsa.begin(), rsa.end());

  const FileCertificates found = extractCertificates(bytesOf(text));
  EXPECT_EQ(found.kind, ContentKind::kPem);
  EXPECT_EQ(found.firstOtherLabel, "PRIVATE KEY");
  ASSERT_EQ(found.items.size(), 3u);
  EXPECT_EQ(found.items[0].pemStatus, 0);
  EXPECT_EQ(found.items[1].pemStatus, velt::kCertUndecodable);
  EXPECT_EQ(found.items[2].pemStatus, 0);
  EXPECT_EQ(found.items[2].index, 2);
  // The text path gives back the very DER of the certificate.
  EXPECT_EQ(found.items[2].der, rsaDer);
}

// ---- PEM splitting --------------------------------------------------------

TEST(SplitPem, FindsBlocksLabelsAndEndLines) {
  const std::string text =
      "text before\n"
      "-----BEGIN CERTIFICATE-----\nQUJD\n-----END CERTIFICATE-----\n"
      "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"
      "-----BEGIN CERTIFICATE-----\nQUJD\n"  // no END line: runs to the next BEGIN
      "-----BEGIN TRUSTED CERTIFICATE-----\r\nQUJD\r\n-----END TRUSTED CERTIFICATE-----\r\n"
      "-----BEGIN CERTIFICATE\n"  // no closing dashes: no armour line
      "-----BEGIN CERTIFICATE-----QUJD-----END X509 CERTIFICATE-----";  // the wrong END
  const std::vector<PemBlock> blocks = splitPem(text);
  ASSERT_EQ(blocks.size(), 5u);
  const char* labels[] = {"CERTIFICATE", "PRIVATE KEY", "CERTIFICATE", "TRUSTED CERTIFICATE",
                          "CERTIFICATE"};
  const bool ends[] = {true, false, false, true, false};
  for (size_t i = 0; i < blocks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(blocks[i].label, labels[i]);
    EXPECT_EQ(blocks[i].hasEnd, ends[i]);
    EXPECT_EQ(text.compare(blocks[i].begin, 11, "-----BEGIN "), 0);
  }
  EXPECT_EQ(text.substr(blocks[0].bodyStart, blocks[0].bodyEnd - blocks[0].bodyStart),
            "\nQUJD\n");
  EXPECT_EQ(text.substr(blocks[0].end - 5, 6), "-----\n");
  // A block without END line ends where the next one begins.
  EXPECT_EQ(blocks[2].end, blocks[3].begin);
  EXPECT_EQ(blocks[2].bodyEnd, blocks[3].begin);
  EXPECT_EQ(blocks[4].end, text.size());
  EXPECT_TRUE(splitPem("").empty());
  EXPECT_TRUE(splitPem("-----BEGIN ").empty());
  EXPECT_TRUE(splitPem("-----BEGIN CERTIFICATE").empty());
}

// Hostile texts made of many armour-like lines: the split examines every
// octet a bounded number of times, so its work grows with the text and not
// with the square of its number of lines.
TEST(SplitPem, ExaminesEachOctetABoundedNumberOfTimes) {
  struct Row {
    const char* name;
    std::string unit;  // repeated to make the text
  };
  const Row rows[] = {
      {"BEGIN lines without newlines", "-----BEGIN CERTIFICATE-----"},
      {"BEGIN lines of other labels", "-----BEGIN X-----"},
      {"certificate blocks without END lines", "-----BEGIN CERTIFICATE-----\nQUJD\n"},
      {"BEGIN markers without closing dashes", "-----BEGIN CERTIFICATE "},
      {"BEGIN markers, one per line", "-----BEGIN CERTIFICATE\n"},
      {"END lines of another label", "-----BEGIN CERTIFICATE-----\n-----END X-----\n"},
      {"dashes only", "-----"},
      {"blocks with END lines", "-----BEGIN CERTIFICATE-----\nQUJD\n-----END CERTIFICATE-----\n"},
  };
  constexpr size_t kRepeats = 20000;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string text;
    text.reserve(row.unit.size() * kRepeats);
    for (size_t i = 0; i < kRepeats; ++i) text += row.unit;
    ScanCounter counter;
    (void)splitPem(text, &counter);
    EXPECT_LE(counter.octets, 4 * text.size());
  }
}

TEST(ExtractCertificates, DerIsTakenAsItIs) {
  const std::vector<uint8_t> der = readExample("v1.der");
  const FileCertificates found = extractCertificates(der);
  EXPECT_EQ(found.kind, ContentKind::kDer);
  ASSERT_EQ(found.items.size(), 1u);
  EXPECT_FALSE(found.items[0].fromPem);
  EXPECT_EQ(found.items[0].der, der);
}

}  // namespace
}  // namespace velt_tool
