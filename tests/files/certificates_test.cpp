// The files layer: telling PEM from DER, the PEM split and the extraction of
// certificates from bundles.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/certificates.h"
#include "files/pem_blocks.h"
#include "runtime/asn1_errors.h"

namespace velt::files {
namespace {

std::vector<uint8_t> bytesOf(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> copyOf(const Octets& octets) {
  return std::vector<uint8_t>(octets.begin(), octets.end());
}

std::vector<uint8_t> readExample(const char* name) {
  std::ifstream f(std::string(VELT_EXAMPLES_DIR) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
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
  EXPECT_EQ(found.items[0].status, 0);
  EXPECT_EQ(found.items[1].status, velt::kCertUndecodable);
  EXPECT_EQ(found.items[2].status, 0);
  EXPECT_EQ(found.items[2].index, 2);
  // The block's DER is handed on as it stands.
  EXPECT_EQ(copyOf(found.items[2].der), rsaDer);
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

// The block's octets are the library's input as they stand, whatever they
// hold: a length in a longer form than DER's is not rewritten, and octets
// that are no certificate at all reach the library to be judged there.
TEST(ExtractCertificates, PemOctetsAreNotReencoded) {
  const std::string text =
      "-----BEGIN CERTIFICATE-----\nMIEDAgEF\n-----END CERTIFICATE-----\n"
      "-----BEGIN CERTIFICATE-----\r\nAAEC\r\n-----END CERTIFICATE-----\r\n";
  const FileCertificates found = extractCertificates(bytesOf(text));
  ASSERT_EQ(found.items.size(), 2u);
  EXPECT_EQ(found.items[0].status, 0);
  EXPECT_EQ(copyOf(found.items[0].der), bytesOf("\x30\x81\x03\x02\x01\x05"));
  EXPECT_EQ(found.items[1].status, 0);
  EXPECT_EQ(copyOf(found.items[1].der), bytesOf(std::string("\x00\x01\x02", 3)));
}

TEST(ExtractCertificates, DerIsTakenAsItIs) {
  const std::vector<uint8_t> der = readExample("v1.der");
  const FileCertificates found = extractCertificates(der);
  EXPECT_EQ(found.kind, ContentKind::kDer);
  ASSERT_EQ(found.items.size(), 1u);
  EXPECT_FALSE(found.items[0].fromPem);
  EXPECT_EQ(copyOf(found.items[0].der), der);
}

}  // namespace
}  // namespace velt::files
