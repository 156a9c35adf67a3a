// Tests of the enveloped-data types: the recipient list in either list form,
// the key-transport recipient with its preset algorithm, the encrypted
// content with its implicitly tagged octets, a byte-exact round trip and the
// rendering of a whole value.
#include <gtest/gtest.h>

#include <string>

#include "primitives/asn1_scalar.h"
#include "runtime/asn1_errors.h"
#include "support/asn1_hex.h"
#include "support/der.h"
#include "support/hex.h"
#include "types/algorithms/pkcs1_params.h"
#include "types/cms/enveloped_data.h"

namespace velt {
namespace {

using test::cat;
using test::decodeHex;
using test::encodeHex;
using test::rendered;
using test::tlv;

// The hex constants here are whole DER elements, tag and length included, so they can be joined as
// they stand. In this one 06 is the OBJECT IDENTIFIER tag and 09 the length; 2A is 42 = 40 * 1 + 2
// and gives the arcs 1 and 2, and 86 48 is 6 * 128 + 72 = 840.
const std::string kRsaEncryption = "06 09 2A 86 48 86 F7 0D 01 01 01";
const std::string kRsaesOaep = "06 09 2A 86 48 86 F7 0D 01 01 07";
const std::string kData = "06 09 2A 86 48 86 F7 0D 01 07 01";
const std::string kDesEde3Cbc = "06 08 2A 86 48 86 F7 0D 03 07";

// Name with one countryName attribute, printable "CN".
const std::string kNameCN = tlv(0x30, tlv(0x31, tlv(0x30, "06 03 55 04 06 13 02 43 4E")));

// serialHex is only the content of the INTEGER, since tlv adds the tag 02 here, so a serial whose
// top bit is set needs its own leading 00. algorithmHex must be a whole element, because it is
// inserted unchanged.
std::string recipient(const std::string& serialHex, const std::string& algorithmHex) {
  return tlv(0x30, cat({"02 01 00", tlv(0x30, cat({kNameCN, tlv(0x02, serialHex)})), algorithmHex,
                        "04 04 DE AD BE EF"}));
}

const std::string kRsaNull = tlv(0x30, cat({kRsaEncryption, "05 00"}));
// The content carries the tag 80, context-specific number 0, in place of the OCTET STRING tag 04;
// the eight octets under 04 08 are the cipher's parameters.
const std::string kContentInfo = tlv(
    0x30,
    cat({kData, tlv(0x30, cat({kDesEde3Cbc, "04 08 01 02 03 04 05 06 07 08"})), "80 03 01 02 03"}));

TEST(EnvelopedDataTest, FreshValue) {
  EnvelopedData data;
  // The preset version is 1 while the encoded inputs below carry 0, so a 0 read after decoding
  // must have come from the input.
  EXPECT_EQ(data.version.toInt(), 1);
  // Comparing addresses shows that the selected alternative is the member itself, so a change
  // through either one is seen through the other.
  EXPECT_EQ(data.recipientInfos.inner(), &data.recipientInfos.riSequence);
  EXPECT_EQ(data.recipientInfos.riSequence.count(), 0u);
  EXPECT_FALSE(data.recipientInfos.riSet.isPresent());
  EXPECT_FALSE(data.encryptedContentInfo.encryptedContent.isPresent());
  // The empty recipient list encodes as a SEQUENCE, right after the version.
  EXPECT_EQ(encodeHex(data.recipientInfos), "30 00");
  EXPECT_EQ(encodeHex(data.version), "02 01 01");
}

TEST(EnvelopedDataTest, FreshRecipientCarriesOaep) {
  KeyTransRecipientInfo info;
  EXPECT_EQ(info.version.toInt(), 0);
  EXPECT_STREQ(info.keyEncryptionAlgorithm.algorithm().dashedText(), "1-2-840-113549-1-1-7");
  // The cast yields null for an object of another class as well as for no object, so this one
  // check covers both the presence and the type of the parameters.
  EXPECT_NE(dynamic_cast<RsaesOaepParams*>(info.keyEncryptionAlgorithm.parameters().inner()),
            nullptr);
}

// Both list forms are taken; which one arrived decides the alternative.
TEST(EnvelopedDataTest, RecipientListForms) {
  const std::string one = recipient("05", kRsaNull);
  const std::string two = recipient("06", kRsaNull);
  struct Row {
    const char* name;
    std::string recipients;
    int32_t status;
    bool asSet;
    size_t count;
  };
  // For a rejected input the last two columns are not looked at. The bad element follows a valid
  // recipient, which shows that one wrong entry fails the whole decode.
  const Row rows[] = {
      {"set of two", tlv(0x31, cat({one, two})), 0, true, 2},
      {"sequence of one", tlv(0x30, one), 0, false, 1},
      {"empty set", "31 00", 0, true, 0},
      {"empty sequence", "30 00", 0, false, 0},
      {"neither list", "04 00", kMalformed, false, 0},
      {"bad element", tlv(0x31, cat({one, "02 01 00"})), kMalformed, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EnvelopedData data;
    const std::string hex = tlv(0x30, cat({"02 01 00", row.recipients, kContentInfo}));
    ASSERT_EQ(decodeHex(data, hex), row.status);
    if (row.status != 0) continue;
    RecipientInfos& infos = data.recipientInfos;
    if (row.asSet) {
      EXPECT_EQ(infos.inner(), &infos.riSet);
      EXPECT_EQ(infos.riSet.count(), row.count);
    } else {
      EXPECT_EQ(infos.inner(), &infos.riSequence);
      EXPECT_EQ(infos.riSequence.count(), row.count);
    }
    // The list must be written back in the form it arrived in: the empty set has to come out as 31
    // 00, although a fresh value would write 30 00.
    EXPECT_EQ(encodeHex(data), hex);
  }
}

TEST(EnvelopedDataTest, EncryptedContentInfoRows) {
  const std::string algorithm = tlv(0x30, cat({kDesEde3Cbc, "04 00"}));
  struct Row {
    const char* name;
    std::string contents;
    int32_t status;
    bool contentPresent;
    std::string content;
  };
  // Absent and empty content both have "" in the last column and differ only in contentPresent:
  // the first has no element at all, the second is 80 00, an element of length zero.
  const Row rows[] = {
      {"no content", cat({kData, algorithm}), 0, false, ""},
      {"implicit content", cat({kData, algorithm, "80 03 01 02 03"}), 0, true, "01 02 03"},
      {"empty content", cat({kData, algorithm, "80 00"}), 0, true, ""},
      {"universal octet string", cat({kData, algorithm, "04 03 01 02 03"}), kMalformed, false, ""},
      {"wrong context number", cat({kData, algorithm, "81 01 00"}), kMalformed, false, ""},
      {"trailing element", cat({kData, algorithm, "80 01 00 05 00"}), kMalformed, false, ""},
      {"algorithm missing", kData, kMalformed, false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EncryptedContentInfo info;
    const std::string hex = tlv(0x30, row.contents);
    ASSERT_EQ(decodeHex(info, hex), row.status);
    if (row.status != 0) continue;
    EXPECT_STREQ(info.contentType.dashedText(), "1-2-840-113549-1-7-1");
    // This has to stop the test on a mismatch, because the contents are read below only on the
    // strength of the row's flag.
    ASSERT_EQ(info.encryptedContent.isPresent(), row.contentPresent);
    if (row.contentPresent) {
      EXPECT_EQ(test::toHex(info.encryptedContent.contents(),
                            static_cast<size_t>(info.encryptedContent.contentLength())),
                row.content);
    }
    // Writing the value back also keeps absent and empty content apart: 80 00 must reappear in one
    // case and nothing in the other.
    EXPECT_EQ(encodeHex(info), hex);
  }
}

// The decoded algorithm replaces the preset one and its parameters.
TEST(EnvelopedDataTest, RecipientAlgorithmReplacesPreset) {
  struct Row {
    const char* name;
    std::string algorithm;
    const char* dashed;
    bool parametersPresent;
    bool nullParameters;
  };
  const Row rows[] = {
      {"rsaEncryption with NULL", kRsaNull, "1-2-840-113549-1-1-1", true, true},
      {"rsaEncryption without parameters", tlv(0x30, kRsaEncryption), "1-2-840-113549-1-1-1", false,
       false},
      {"OAEP with all defaults", tlv(0x30, cat({kRsaesOaep, "30 00"})), "1-2-840-113549-1-1-7",
       true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row needs a fresh object, which starts with the OAEP preset; otherwise the values left
    // by the row before would be what gets replaced.
    KeyTransRecipientInfo info;
    const std::string hex = recipient("7F", row.algorithm);
    ASSERT_EQ(decodeHex(info, hex), 0);
    AlgorithmIdentifier& algorithm = info.keyEncryptionAlgorithm;
    EXPECT_STREQ(algorithm.algorithm().dashedText(), row.dashed);
    // In the row without parameters this fails if the preset OAEP parameters outlive the decoded
    // algorithm.
    EXPECT_EQ(algorithm.parameters().isPresent(), row.parametersPresent);
    if (row.nullParameters) {
      EXPECT_NE(dynamic_cast<Asn1Null*>(algorithm.parameters().inner()), nullptr);
    }
    EXPECT_EQ(info.issuerAndSerialNumber.serialNumber.toInt(), 0x7F);
    // For the OAEP row the parameters must stay 30 00, so defaults are not spelled out on
    // encoding.
    EXPECT_EQ(encodeHex(info), hex);
  }
}

TEST(EnvelopedDataTest, RecipientMissingKeyFails) {
  KeyTransRecipientInfo info;
  // Built by hand because recipient() always appends the key. The input ends cleanly after the
  // algorithm, so the absent element is the only thing wrong with it.
  const std::string hex =
      tlv(0x30, cat({"02 01 00", tlv(0x30, cat({kNameCN, "02 01 05"})), kRsaNull}));
  EXPECT_EQ(decodeHex(info, hex), kMalformed);
}

TEST(EnvelopedDataTest, RoundTripIsByteExact) {
  // The A0 element names SHA-1, which is already the default hash of OAEP. It must still be
  // written back, since the comparison is octet by octet.
  const std::string oaep =
      tlv(0x30, cat({kRsaesOaep, tlv(0x30, tlv(0xA0, tlv(0x30, "06 05 2B 0E 03 02 1A 05 00")))}));
  // The second serial is 00 FF because an INTEGER is signed: FF alone would mean -1, while the
  // leading zero makes it 255.
  const std::string hex = tlv(
      0x30, cat({"02 01 00", tlv(0x31, cat({recipient("01", kRsaNull), recipient("00 FF", oaep)})),
                 kContentInfo}));
  EnvelopedData data;
  ASSERT_EQ(decodeHex(data, hex), 0);
  EXPECT_EQ(data.version.toInt(), 0);
  // Guards the access to index 1 in the next check, which also relies on the recipients keeping
  // their input order.
  ASSERT_EQ(data.recipientInfos.riSet.count(), 2u);
  EXPECT_EQ(data.recipientInfos.riSet.at(1)->issuerAndSerialNumber.serialNumber.toInt(), 0xFF);
  // The computed length covers the outer tag and length octets too, as the hex text holds the
  // complete element.
  EXPECT_EQ(data.computeLength(), static_cast<int32_t>(test::fromHex(hex).size()));
  EXPECT_EQ(encodeHex(data), hex);
}

TEST(EnvelopedDataTest, GoldenRendering) {
  const std::string hex =
      tlv(0x30, cat({"02 01 00", tlv(0x31, recipient("05", kRsaNull)), kContentInfo}));
  EnvelopedData data;
  ASSERT_EQ(decodeHex(data, hex), 0);
  // Each nesting level indents by three spaces, list elements show their index in brackets, and
  // the last line has no newline. Identifiers are printed as dashed arcs: 55 04 06 becomes
  // 2-5-4-6, as 0x55 is 85 = 2 * 40 + 5.
  EXPECT_EQ(rendered(data),
            "version: 00\n"
            "recipientInfos: \n"
            "   riSet: \n"
            "      [00]: \n"
            "         version: 00\n"
            "         issuerAndSerialNumber: \n"
            "            issuer: \n"
            "               rdnSequence: \n"
            "                  [00]: \n"
            "                     [00]: \n"
            "                        type: 2-5-4-6\n"
            "                        value: \n"
            "                           printableString: CN\n"
            "            serialNumber: 05\n"
            "         keyEncryptionAlgorithm: \n"
            "            type: 1-2-840-113549-1-1-1\n"
            "            parameters: NULL\n"
            "         encryptedKey: DE AD BE EF\n"
            "encryptedContentInfo: \n"
            "   contentType: 1-2-840-113549-1-7-1\n"
            "   contentEncryptionAlgorithm: \n"
            "      type: 1-2-840-113549-3-7\n"
            "      parameters: 01 02 03 04 05 06 07 08\n"
            "   encryptedContent: 01 02 03");
}

}  // namespace
}  // namespace velt
