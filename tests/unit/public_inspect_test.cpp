// The public interface of velt/inspect.h: the throwing and the non-throwing
// inspect, and the three JSON objects.
#include "velt/inspect.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/asn1_errors.h"
#include "support/test_files.h"

namespace velt::inspect {
namespace {

using Bytes = std::vector<uint8_t>;

// A helper that returns a value cannot use ASSERT, so a failed read is recorded as a test failure
// and the caller still goes on with whatever data holds.
Bytes sample() {
  Bytes data;
  EXPECT_TRUE(velt::test::readFile(std::string(VELT_TEST_DATA_DIR) + "/sample_v3.der", &data));
  return data;
}

TEST(PublicInspect, ReadsACertificateBothWays) {
  const Bytes der = sample();
  const Certificate thrown = inspect(der.data(), der.size());
  Certificate out;
  DecodeError error;
  ASSERT_TRUE(inspect(der.data(), der.size(), out, error)) << error.message;
  EXPECT_EQ(out.der, der);
  EXPECT_EQ(thrown.subject.rfc4514, out.subject.rfc4514);
  // The signed part lies inside the certificate, right after its header.
  ASSERT_GT(out.tbs.size, 0u);
  // Offsets count from the start of out.der, which was just shown to equal the input. 0x30 is the
  // SEQUENCE tag, so the range includes the signed part's own header.
  EXPECT_EQ(out.der[out.tbs.offset], 0x30);
  EXPECT_LT(out.tbs.offset + out.tbs.size, out.der.size());
}

TEST(PublicInspect, RefusalsCarryWhereAndWhy) {
  Bytes cut = sample();
  cut.resize(cut.size() / 2);
  try {
    (void)inspect(cut.data(), cut.size());
    // FAIL returns from the test without throwing, so the handler below does not catch it and the
    // checks after the try block are skipped.
    FAIL() << "a cut certificate was read";
  } catch (const DecodeError& e) {
    EXPECT_EQ(e.reason, "truncated");
    EXPECT_NE(e.code, 0);
    EXPECT_FALSE(e.path.empty());
    EXPECT_GE(e.offset, 0);
    EXPECT_EQ(std::string(e.what()), e.message);
  }
  Certificate out;
  DecodeError error;
  EXPECT_FALSE(inspect(cut.data(), cut.size(), out, error));
  EXPECT_EQ(error.reason, "truncated");
  // The error object from the previous call is used again, so its code has to be overwritten by
  // this refusal.
  EXPECT_FALSE(inspect(nullptr, 0, out, error));
  EXPECT_EQ(error.code, kNullArgument);
}

TEST(PublicInspect, JsonObjects) {
  const Bytes der = sample();
  const Certificate certificate = inspect(der.data(), der.size());
  const std::string bare = toJson(certificate);
  // rfind with position 0 can match only at the very start, which makes this a prefix test. It
  // also fixes the order of the first three members.
  EXPECT_EQ(bare.rfind("{\"status\":\"parsed\",\"kind\":\"certificate\",\"version\":3,", 0), 0u)
      << bare;
  EXPECT_EQ(bare.find("\"fingerprints\""), std::string::npos);
  EXPECT_NE(bare.find("\"sha256Pin\":null"), std::string::npos);

  Fingerprints fingerprints;
  // Twenty octets of 0xab must come out as lower-case hex, so the text begins with "abab". Passing
  // fingerprints also has to turn the pin from null into a value.
  fingerprints.sha1.assign(20, 0xab);
  fingerprints.sha256.assign(32, 0xcd);
  fingerprints.spkiSha256.assign(32, 0);
  const std::string full = toJson(certificate, fingerprints);
  EXPECT_NE(full.find("\"fingerprints\":{\"sha1\":\"abab"), std::string::npos) << full;
  EXPECT_EQ(full.find("\"sha256Pin\":null"), std::string::npos);

  Bytes cut = der;
  cut.resize(10);
  Certificate out;
  DecodeError error;
  ASSERT_FALSE(inspect(cut.data(), cut.size(), out, error));
  const std::string rejected = toJson(error);
  EXPECT_EQ(rejected.rfind("{\"status\":\"rejected\",\"error\":{\"code\":", 0), 0u) << rejected;
}

}  // namespace
}  // namespace velt::inspect
