// Tests of VELT_GetCertInfo through the C interface: the whole record of a
// known certificate byte for byte, then one behaviour at a time (versions and
// algorithm kinds, serial numbers and public keys at their field limits,
// names, local dates in UTC+8) and the failures that leave the record alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "api/api_test_support.h"
#include "support/hex.h"
#include "support/time_zone.h"
#include "velt.h"

namespace velt {
namespace testing {
namespace {

using test::kUtcPlus8;
using test::ScopedTimeZone;

// The zone member is built before each test body and destroyed after it, so the calls run in UTC+8
// whatever zone the machine is in. The default record depends on it as well: its notAfter falls on
// the next day only in a zone ahead of UTC.
class CertInfoTest : public ::testing::Test {
 protected:
  ScopedTimeZone zone_{kUtcPlus8};
};

// Passes the vector's real size. Cases that need another length or a null pointer call
// VELT_GetCertInfo directly.
int32_t getInfo(const Bytes& der, CertInfoRecord* record) {
  return VELT_GetCertInfo(der.data(), size32(der), record);
}

// Copies the terminating zero but does not check the field's size, so the text must be shorter
// than the field. Bytes after the zero keep their old value, which is why the record has to start
// zero-filled.
void copyText(char* field, const char* text) { std::memcpy(field, text, std::strlen(text) + 1); }

// The record of the default test certificate, built field by field.
std::unique_ptr<CertInfoRecord> expectedDefaultRecord() {
  // Callers compare the whole struct with memcmp, so whatever is not set below, such as the unused
  // name slots and signatureAlgorithmKind, must already be zero.
  auto r = newRecord(0);
  // The version is the encoded number, one less than the usual name: v3 is 2.
  r->version = 2;
  copyText(r->serialNumber, "01 A2");
  copyText(r->signatureAlgorithm, "1-2-840-113549-1-1-5");
  copyText(r->issuer.countryName, "CN");
  copyText(r->issuer.organizationName, "Velt Test CA");
  copyText(r->notBefore, "2024-01-01");
  // Eight hours after 23:59:59 UTC is 07:59:59 on the next day, hence a date in 2035.
  copyText(r->notAfter, "2035-01-01");  // 2034-12-31 23:59:59 UTC
  copyText(r->subject.countryName, "CN");
  copyText(r->subject.commonName, "leaf.example");
  const Bytes key = der::rsa1024PublicKey();
  // The length counts the key's own octets, without the unused-bits octet that precedes them in
  // the BIT STRING.
  r->publicKeyLength = size32(key);
  std::memcpy(r->publicKey, key.data(), key.size());
  r->publicKeyAlgorithmKind = 3;
  copyText(r->publicKeyAlgorithm, "1-2-840-113549-1-1-1");
  return r;
}

TEST_F(CertInfoTest, WholeRecordOfAV3Certificate) {
  auto record = newRecord(0xAB);  // every byte the call does not write must become zero
  ASSERT_EQ(getInfo(der::CertificateParts().build(), record.get()), VELT_OK);
  auto expected = expectedDefaultRecord();
  // The comparison takes in reserved slots and the bytes behind each text, so a single 0xAB left
  // over from the fill fails it.
  EXPECT_EQ(std::memcmp(record.get(), expected.get(), sizeof(CertInfoRecord)), 0);
  // The expected key comes from the same helper library as the certificate, so these two checks
  // pin it to literals. 30 81 89 announces 137 content octets, and with its 3 header octets that
  // makes 140. 02 81 81 00 then opens a modulus of 129 octets, a zero and 128 more.
  EXPECT_EQ(record->publicKeyLength, 140);
  EXPECT_EQ(test::toHex(record->publicKey, 7), "30 81 89 02 81 81 00");
}

TEST_F(CertInfoTest, BytesAfterTheCertificateChangeNothing) {
  Bytes input = der::CertificateParts().build();
  // Appends a complete element, a SEQUENCE holding INTEGER 5, and then a lone FF. Neither
  // well-formed nor broken trailing data may cause a failure or alter the record.
  input.insert(input.end(), {0x30, 0x03, 0x02, 0x01, 0x05, 0xFF});
  auto record = newRecord();
  ASSERT_EQ(getInfo(input, record.get()), VELT_OK);
  auto expected = expectedDefaultRecord();
  EXPECT_EQ(std::memcmp(record.get(), expected.get(), sizeof(CertInfoRecord)), 0);
}

TEST_F(CertInfoTest, NullArgumentsWriteNothing) {
  const Bytes input = der::CertificateParts().build();
  EXPECT_EQ(VELT_GetCertInfo(input.data(), size32(input), nullptr), VELT_E_NULL_ARGUMENT);
  // A null input with length 0 still reports the null argument. Length 0 with a real pointer is
  // VELT_E_UNDECODABLE in the next test, so the two results must stay distinct.
  EXPECT_EQ(VELT_GetCertInfo(nullptr, 0, nullptr), VELT_E_NULL_ARGUMENT);
  // The nonzero fill reveals a call that clears the record before it checks its arguments.
  auto record = newRecord(0x5C);
  EXPECT_EQ(VELT_GetCertInfo(nullptr, size32(input), record.get()), VELT_E_NULL_ARGUMENT);
  EXPECT_TRUE(allBytesAre(record.get(), sizeof(CertInfoRecord), 0x5C));
}

// A failed decoding leaves a previously filled record exactly as it was.
TEST_F(CertInfoTest, UndecodableInputLeavesTheRecordUnchanged) {
  const Bytes good = der::CertificateParts().build();
  const std::string pem =
      "-----BEGIN CERTIFICATE-----\nMIIBszCCAVmgAwIBAgIBATAKBggqhkjOPQQDAjAA\n"
      "-----END CERTIFICATE-----\n";
  der::CertificateParts nonString;
  nonString.subject = der::name({der::rdn({{"2.5.4.3", der::integer("05")}})});
  der::CertificateParts dsa;
  dsa.subjectPublicKeyInfo = der::seq(
      {der::algorithm("1.2.840.10040.4.1", der::seq({der::integer("05"), der::integer("07")})),
       der::tlv(0x03, der::hex("00 02 01 05"))});
  // A serial number whose length is written in five octets, the first not
  // zero: 2^32 + 2 octets, not the 2 its last four octets say.
  der::CertificateParts longLength;
  longLength.serialNumber = der::hex("02 85 01 00 00 00 02 01 A2");
  struct Row {
    const char* name;
    Bytes input;
    int32_t length;  // kWhole: the input's size
  };
  constexpr int32_t kWhole = INT32_MIN;
  const Row rows[] = {
      {"PEM text", der::bytes(pem), kWhole},
      {"truncated", Bytes(good.begin(), good.end() - 1), kWhole},
      {"length 0", good, 0},
      {"negative length", good, -5},
      {"wrong outer tag", der::tlv(0x31, Bytes(good.begin() + 4, good.end())), kWhole},
      {"name value of a non-string type", nonString.build(), kWhole},
      {"DSA parameters", dsa.build(), kWhole},
      {"length beyond 32 bits", longLength.build(), kWhole},
  };
  auto before = newRecord();
  ASSERT_EQ(getInfo(good, before.get()), VELT_OK);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto record = newRecord();
    std::memcpy(record.get(), before.get(), sizeof(CertInfoRecord));
    const int32_t length = row.length == kWhole ? size32(row.input) : row.length;
    EXPECT_EQ(VELT_GetCertInfo(row.input.data(), length, record.get()), VELT_E_UNDECODABLE);
    EXPECT_EQ(std::memcmp(record.get(), before.get(), sizeof(CertInfoRecord)), 0);
  }
}

// Text and kind are looked up separately. sha1WithRSAEncryption has a text but kind 0, while the
// bare digests sha1 and md5 give 1 and 2, and rsaEncryption as the key algorithm gives 3. An
// algorithm that is not registered leaves the text empty and the kind 0, and the call still
// succeeds.
TEST_F(CertInfoTest, VersionAndAlgorithmKinds) {
  struct Row {
    const char* name;
    Bytes version;
    Bytes tbsSignature;
    Bytes outerAlgorithm;
    Bytes spkiAlgorithm;
    int32_t expectedVersion;
    const char* signatureText;
    int32_t signatureKind;
    const char* keyText;
    int32_t keyKind;
  };
  // The version sits inside an explicit [0] tag. The v1 row passes no bytes at all, which leaves
  // the element out, and the record must then report 0.
  const Bytes v3 = der::explicitTag(0, der::integer("02"));
  const Bytes sha1Rsa = der::algorithm("1.2.840.113549.1.1.5", der::null());
  const Bytes rsa = der::algorithm("1.2.840.113549.1.1.1", der::null());
  const Row rows[] = {
      {"v3 sha1WithRSAEncryption", v3, sha1Rsa, sha1Rsa, rsa, 2, "1-2-840-113549-1-1-5", 0,
       "1-2-840-113549-1-1-1", 3},
      {"v1", {}, sha1Rsa, sha1Rsa, rsa, 0, "1-2-840-113549-1-1-5", 0, "1-2-840-113549-1-1-1", 3},
      {"v2", der::explicitTag(0, der::integer("01")), sha1Rsa, sha1Rsa, rsa, 1,
       "1-2-840-113549-1-1-5", 0, "1-2-840-113549-1-1-1", 3},
      {"outer sha1", v3, sha1Rsa, der::algorithm("1.3.14.3.2.26", der::null()), rsa, 2,
       "1-3-14-3-2-26", 1, "1-2-840-113549-1-1-1", 3},
      {"outer md5 without parameters", v3, sha1Rsa, der::algorithm("1.2.840.113549.2.5"), rsa, 2,
       "1-2-840-113549-2-5", 2, "1-2-840-113549-1-1-1", 3},
      {"md5WithRSAEncryption", v3, sha1Rsa, der::algorithm("1.2.840.113549.1.1.4", der::null()),
       rsa, 2, "1-2-840-113549-1-1-4", 0, "1-2-840-113549-1-1-1", 3},
      // Only the outer algorithm counts, not the one inside the body.
      {"sha1 in the body only", v3, der::algorithm("1.3.14.3.2.26", der::null()),
       der::algorithm("1.2.840.113549.1.1.11", der::null()), rsa, 2, "", 0, "1-2-840-113549-1-1-1",
       3},
      {"unregistered algorithms", v3, sha1Rsa, der::algorithm("1.2.840.10045.4.3.2"),
       der::algorithm("1.2.840.10045.2.1", der::oid("1.2.840.10045.3.1.7")), 2, "", 0, "", 0},
      {"registered key algorithm other than rsaEncryption", v3, sha1Rsa, sha1Rsa,
       der::algorithm("1.2.840.113549.1.1.5", der::null()), 2, "1-2-840-113549-1-1-5", 0,
       "1-2-840-113549-1-1-5", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    der::CertificateParts parts;
    parts.version = row.version;
    parts.signature = row.tbsSignature;
    parts.outerAlgorithm = row.outerAlgorithm;
    // The same RSA key follows every algorithm, after a 0x00 octet for no unused bits. The row
    // with an elliptic curve algorithm therefore also shows that the key octets are not checked
    // against the algorithm.
    parts.subjectPublicKeyInfo =
        der::seq({row.spkiAlgorithm, der::tlv(0x03, der::cat({{0x00}, der::rsa1024PublicKey()}))});
    auto record = newRecord(0xAB);
    // With the 0xAB fill, the rows that expect an empty text or kind 0 pass only if the call
    // really writes those zeros.
    ASSERT_EQ(getInfo(parts.build(), record.get()), VELT_OK);
    EXPECT_EQ(record->version, row.expectedVersion);
    EXPECT_FIELD(record->signatureAlgorithm, row.signatureText);
    EXPECT_EQ(record->signatureAlgorithmKind, row.signatureKind);
    EXPECT_FIELD(record->publicKeyAlgorithm, row.keyText);
    EXPECT_EQ(record->publicKeyAlgorithmKind, row.keyKind);
  }
}

// The serial number text and the public key at and beyond their fields'
// capacity. A value that does not fit leaves its field zero (the key's
// length too), fills the rest and reports -4016.
TEST_F(CertInfoTest, SerialNumberAndPublicKeyLimits) {
  // Gives n octets as hex separated by spaces, 3n - 1 characters. The same string builds the DER
  // integer and is the expected text. 21 octets need 62 characters and a zero, 63 bytes, and fit;
  // 22 octets need 66 bytes and do not.
  auto octetsText = [](size_t n, const char* first) {
    std::string hex = first;
    for (size_t i = 1; i < n; ++i) hex += " 5A";
    return hex;
  };
  // The first octet is the unused-bits count and not part of the key. The key octets count upwards
  // and wrap after 255, so a copy shifted by one position would not compare equal.
  auto keyBits = [](size_t keyOctets) {
    Bytes bits{0x00};
    for (size_t i = 0; i < keyOctets; ++i) bits.push_back(static_cast<uint8_t>(i));
    return bits;
  };
  struct Row {
    const char* name;
    std::string serialHex;  // content octets
    Bytes keyBitString;     // content octets of the subjectPublicKey
    int32_t result;
    std::string serialText;
    int32_t keyLength;
  };
  // A value that is too long is dropped, not cut: 1025 key octets give length 0, not 1024. The
  // leading 00 of the 21-octet serial stays in the text. An empty serial or an empty key is no
  // error and simply leaves its field zero.
  const Row rows[] = {
      {"serial 05", "05", keyBits(140), VELT_OK, "05", 140},
      {"serial 00 and 20 octets", octetsText(21, "00"), keyBits(140), VELT_OK, octetsText(21, "00"),
       140},
      {"serial of 22 octets", octetsText(22, "01"), keyBits(140), VELT_E_BUFFER_TOO_SMALL, "", 140},
      {"empty serial", "", keyBits(140), VELT_OK, "", 140},
      {"key of 1024 octets", "05", keyBits(1024), VELT_OK, "05", 1024},
      {"key of 1025 octets", "05", keyBits(1025), VELT_E_BUFFER_TOO_SMALL, "05", 0},
      {"both too big", octetsText(22, "01"), keyBits(2000), VELT_E_BUFFER_TOO_SMALL, "", 0},
      {"key BIT STRING with only the unused-bits octet", "05", der::hex("00"), VELT_OK, "05", 0},
      {"key BIT STRING without content octets", "05", {}, VELT_OK, "05", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    der::CertificateParts parts;
    parts.serialNumber = der::integer(row.serialHex.c_str());
    parts.subjectPublicKeyInfo = der::seq(
        {der::algorithm("1.2.840.113549.1.1.1", der::null()), der::tlv(0x03, row.keyBitString)});
    auto record = newRecord(0xAB);
    ASSERT_EQ(getInfo(parts.build(), record.get()), row.result);
    EXPECT_FIELD(record->serialNumber, row.serialText);
    EXPECT_EQ(record->publicKeyLength, row.keyLength);
    // The guard also protects the row whose BIT STRING has no content: its vector is empty, so
    // there is no octet to step over. In the other rows the + 1 skips the unused-bits octet.
    if (row.keyLength > 0) {
      EXPECT_EQ(std::memcmp(record->publicKey, row.keyBitString.data() + 1,
                            static_cast<size_t>(row.keyLength)),
                0);
    }
    // With length 0 this covers the whole field, so a key that did not fit may not leave a partial
    // copy behind.
    EXPECT_TRUE(allBytesAre(record->publicKey + row.keyLength,
                            sizeof record->publicKey - static_cast<size_t>(row.keyLength), 0));
    // The rest of the record is filled whatever did not fit.
    EXPECT_EQ(record->version, 2);
    EXPECT_FIELD(record->signatureAlgorithm, "1-2-840-113549-1-1-5");
    EXPECT_FIELD(record->subject.commonName, "leaf.example");
    EXPECT_FIELD(record->notBefore, "2024-01-01");
    EXPECT_FIELD(record->publicKeyAlgorithm, "1-2-840-113549-1-1-1");
    EXPECT_EQ(record->publicKeyAlgorithmKind, 3);
  }
}

// The ten reported attributes land in their slots; the reserved slots and
// absent attributes stay zero; the first of two values wins, also inside a
// multi-valued RDN.
TEST_F(CertInfoTest, NameSlots) {
  der::CertificateParts parts;
  // The attributes stand in a different order than the slots, so a slot is found by type and not
  // by position. First Unit comes second in an RDN it shares with a surname, which has no slot,
  // and must still win over the later Second Unit.
  parts.subject = der::name({
      der::rdn({der::attr("2.5.4.6", der::kPrintable, "CN")}),
      der::rdn({der::attr("2.5.4.8", der::kPrintable, "Zhejiang")}),
      der::rdn({der::attr("2.5.4.7", der::kPrintable, "Hangzhou")}),
      der::rdn({der::attr("2.5.4.10", der::kUtf8, "Velt")}),
      der::rdn({der::attr("2.5.4.4", der::kPrintable, "Surname"),
                der::attr("2.5.4.11", der::kPrintable, "First Unit")}),
      der::rdn({der::attr("2.5.4.11", der::kPrintable, "Second Unit")}),
      der::rdn({der::attr("2.5.4.3", der::kPrintable, "name.example")}),
      der::rdn({der::attr("2.5.4.42", der::kPrintable, "Given")}),
      der::rdn({der::attr("1.2.840.113549.1.9.1", der::kIa5, "a@example.com")}),
      der::rdn({der::attr("2.5.4.20", der::kPrintable, "+86 10 1234")}),
      der::rdn({der::attr("2.5.4.1", der::kPrintable, "alias")}),
      der::rdn({der::attr("2.5.4.5", der::kPrintable, "unreported serialNumber")}),
  });
  auto record = newRecord(0xAB);
  ASSERT_EQ(getInfo(parts.build(), record.get()), VELT_OK);
  const NameRecord& s = record->subject;
  EXPECT_FIELD(s.countryName, "CN");
  EXPECT_FIELD(s.organizationName, "Velt");
  EXPECT_FIELD(s.organizationalUnitName, "First Unit");
  EXPECT_FIELD(s.stateOrProvinceName, "Zhejiang");
  EXPECT_FIELD(s.commonName, "name.example");
  EXPECT_FIELD(s.localityName, "Hangzhou");
  EXPECT_FIELD(s.givenName, "Given");
  EXPECT_FIELD(s.emailAddress, "a@example.com");
  EXPECT_FIELD(s.telephoneNumber, "+86 10 1234");
  EXPECT_FIELD(s.aliasedEntryName, "alias");
  // The loop variable is a pointer, so sizeof would not give the slot's size and the 256 is
  // written out.
  for (const char* reserved : {s.reserved6, s.reserved7, s.reserved9, s.reserved11, s.reserved12,
                               s.reserved13, s.reserved15})
    EXPECT_TRUE(allBytesAre(reserved, 256, 0));
  // The issuer has only C and O: everything else is zero.
  const NameRecord& i = record->issuer;
  EXPECT_FIELD(i.countryName, "CN");
  EXPECT_FIELD(i.organizationName, "Velt Test CA");
  // The 512 are the two slots already checked, countryName and organizationName, at 256 bytes
  // each. This relies on them being the first two in NameRecord and on organizationalUnitName
  // coming next.
  EXPECT_TRUE(allBytesAre(i.organizationalUnitName, sizeof(NameRecord) - 512, 0));
}

// A long name: the slots' attributes come after twenty others, one of them
// a second commonName after the first.
TEST_F(CertInfoTest, NameSlotsOfALongName) {
  // Twenty RDNs with a serialNumber, which has no slot, push the wanted attributes far back in the
  // name.
  Bytes rdns;
  for (int k = 0; k < 20; ++k)
    der::append(rdns, der::rdn({der::attr("2.5.4.5", der::kPrintable, "serial " + std::to_string(k))}));
  der::append(rdns, der::rdn({der::attr("2.5.4.3", der::kUtf8, "first")}));
  // The second commonName shares an RDN with the country. It must be ignored without the country
  // being lost.
  der::append(rdns, der::rdn({der::attr("2.5.4.6", der::kPrintable, "CN"),
                         der::attr("2.5.4.3", der::kPrintable, "second")}));
  der::CertificateParts parts;
  parts.subject = der::tlv(0x30, rdns);
  auto record = newRecord(0xAB);
  ASSERT_EQ(getInfo(parts.build(), record.get()), VELT_OK);
  const NameRecord& s = record->subject;
  EXPECT_FIELD(s.commonName, "first");
  EXPECT_FIELD(s.countryName, "CN");
  // Covers two slots of 256 bytes, beginning with organizationName.
  EXPECT_TRUE(allBytesAre(s.organizationName, 2 * 256, 0));
}

// Value texts: BMPString and UTF8String in the GB code page, the others as
// their octets; 255 bytes at most (a cut may split a character); a zero
// byte ends the text; a name that is empty or has an empty RDN decodes.
TEST_F(CertInfoTest, NameValueTexts) {
  // Two characters: six bytes in UTF-8, four in the GB code page.
  const std::string beijing = "\xE5\x8C\x97\xE4\xBA\xAC";  // 北京 in UTF-8
  const std::string beijingGb = "\xB1\xB1\xBE\xA9";
  // The 260 GB bytes are cut to 255, which is 127 whole characters (254 bytes) and the lone first
  // byte B2 of the next. The cut must therefore count converted bytes, not characters or UTF-8
  // bytes.
  std::string longCjk;  // 130 x 测: 390 UTF-8 bytes, 260 in GB
  std::string longCjkGb;
  for (int k = 0; k < 130; ++k) {
    longCjk += "\xE6\xB5\x8B";
    longCjkGb += "\xB2\xE2";
  }
  struct Row {
    const char* name;
    Bytes value;  // the commonName's value element
    std::string text;
  };
  // The zero bytes sit at offsets 0, 2, 9, 10 and 100, so the end of the text is tested near the
  // start and well into the value. In the last of these the zero comes before the limit of 255 and
  // decides the length. UniversalString is not converted, so the leading zero octet of its first
  // character already ends the text.
  const Row rows[] = {
      {"PrintableString", der::tlv(der::kPrintable, der::bytes("plain")), "plain"},
      {"UTF8String", der::tlv(der::kUtf8, der::bytes(beijing)), beijingGb},
      {"BMPString", der::tlv(der::kBmp, der::bmpFromUtf8(beijing)), beijingGb},
      {"IA5String", der::tlv(der::kIa5, der::bytes("ia5@x")), "ia5@x"},
      {"TeletexString, octets unchanged", der::tlv(der::kTeletex, der::hex("47 65 6E E8 76 65")),
       "Gen\xE8ve"},
      {"UniversalString ends at its first zero octet",
       der::tlv(der::kUniversal, der::hex("00 00 00 41")), ""},
      {"zero byte inside", der::tlv(der::kPrintable, der::hex("41 42 00 43")), "AB"},
      {"zero byte after the first eight",
       der::tlv(der::kPrintable, der::hex("41 42 43 44 45 46 47 48 49 00 4A 4B")), "ABCDEFGHI"},
      {"UTF8String zero byte after the first eight",
       der::tlv(der::kUtf8, der::hex("41 42 43 44 45 46 47 48 49 4A 00 4B")), "ABCDEFGHIJ"},
      {"UTF8String, ASCII then Chinese",
       der::tlv(der::kUtf8, der::bytes("Beijing City " + beijing)), "Beijing City " + beijingGb},
      {"300 bytes cut to 255", der::tlv(der::kPrintable, der::bytes(std::string(300, 'x'))),
       std::string(255, 'x')},
      {"255 bytes kept", der::tlv(der::kPrintable, der::bytes(std::string(255, 'y'))),
       std::string(255, 'y')},
      {"UTF8String of 300 ASCII bytes cut to 255",
       der::tlv(der::kUtf8, der::bytes(std::string(300, 'u'))), std::string(255, 'u')},
      {"300 bytes with a zero byte at 100",
       der::tlv(der::kIa5, der::bytes(std::string(100, 'i') + '\0' + std::string(199, 'j'))),
       std::string(100, 'i')},
      {"GB text cut inside a character", der::tlv(der::kUtf8, der::bytes(longCjk)),
       longCjkGb.substr(0, 255)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    der::CertificateParts parts;
    parts.subject = der::name({der::rdn({{"2.5.4.3", row.value}})});
    // The fill also proves that the field is cleared behind a short text, since EXPECT_FIELD wants
    // zeros up to the field's end.
    auto record = newRecord(0xAB);
    ASSERT_EQ(getInfo(parts.build(), record.get()), VELT_OK);
    EXPECT_FIELD(record->subject.commonName, row.text);
  }
  // The first name has no RDN at all, the second has one RDN that is an empty SET. Both must
  // succeed and leave the whole subject zero.
  for (const Bytes& empty : {der::name({}), der::name({der::rdn({})})}) {
    SCOPED_TRACE("empty subject " + test::toHex(empty));
    der::CertificateParts parts;
    parts.subject = empty;
    auto record = newRecord(0xAB);
    ASSERT_EQ(getInfo(parts.build(), record.get()), VELT_OK);
    EXPECT_TRUE(allBytesAre(&record->subject, sizeof(NameRecord), 0));
  }
}

// An attribute of a certificate request's structures (pkiPublicationInfo,
// which takes no slot): a name that holds one fills its record as it would
// without (such a name once went to the tree).
Bytes requestStructureRdn() {
  return der::set({der::seq({der::oid("1.3.6.1.5.5.7.5.1.3"), der::hex("30 03 02 01 00")})});
}

// A name with an attribute type written longer than needed (55 04 80 05 is
// 2.5.4.5) fills its record exactly as the same name in the shortest form:
// where the type is looked up by its text, and beside a pkiPublicationInfo
// attribute; a type in the longer form still finds its slot.
TEST_F(CertInfoTest, TreeAndWalkFillNamesAlike) {
  const Bytes longSerialType = der::tlv(0x06, der::hex("55 04 80 05"));
  const Bytes longCommonNameType = der::tlv(0x06, der::hex("55 04 80 03"));
  const std::string beijing = "\xE5\x8C\x97\xE4\xBA\xAC";
  std::string longCjk;
  for (int k = 0; k < 130; ++k) longCjk += "\xE6\xB5\x8B";
  struct Row {
    const char* name;
    Bytes value;  // the commonName's value element
  };
  const Row rows[] = {
      {"PrintableString", der::tlv(der::kPrintable, der::bytes("plain"))},
      {"UTF8String", der::tlv(der::kUtf8, der::bytes(beijing))},
      {"BMPString", der::tlv(der::kBmp, der::bmpFromUtf8(beijing))},
      {"zero byte inside", der::tlv(der::kUtf8, der::hex("41 42 00 43"))},
      {"300 bytes", der::tlv(der::kIa5, der::bytes(std::string(300, 'x')))},
      {"GB text cut inside a character", der::tlv(der::kUtf8, der::bytes(longCjk))},
      {"empty", der::tlv(der::kPrintable, Bytes{})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes commonName = der::seq({der::oid("2.5.4.3"), row.value});
    const Bytes seven = der::tlv(der::kPrintable, der::bytes("7"));
    const Bytes serial = der::seq({der::oid("2.5.4.5"), seven});
    const Bytes longSerial = der::seq({longSerialType, seven});
    const Bytes longCommonName = der::seq({longCommonNameType, row.value});
    const Bytes country =
        der::seq({der::oid("2.5.4.6"), der::tlv(der::kPrintable, der::bytes("CN"))});
    der::CertificateParts inPlace;
    inPlace.subject = der::seq({der::set({serial}), der::set({commonName}), der::set({country})});
    der::CertificateParts longSerialType = inPlace;
    longSerialType.subject =
        der::seq({der::set({longSerial}), der::set({commonName}), der::set({country})});
    der::CertificateParts longType = inPlace;
    longType.subject =
        der::seq({der::set({serial}), der::set({longCommonName}), der::set({country})});
    der::CertificateParts tree = longSerialType;
    tree.subject = der::seq(
        {der::set({longSerial}), der::set({commonName}), der::set({country}), requestStructureRdn()});
    der::CertificateParts treeType = longType;
    treeType.subject = der::seq(
        {der::set({serial}), der::set({longCommonName}), der::set({country}), requestStructureRdn()});
    auto expected = newRecord(0xAB);
    ASSERT_EQ(getInfo(inPlace.build(), expected.get()), VELT_OK);
    for (const der::CertificateParts* parts : {&longSerialType, &longType, &tree, &treeType}) {
      auto record = newRecord(0xCD);
      ASSERT_EQ(getInfo(parts->build(), record.get()), VELT_OK);
      EXPECT_EQ(std::memcmp(&record->subject, &expected->subject, sizeof(NameRecord)), 0);
    }
  }
}

// Algorithm identifiers written longer than needed (the last arc of
// sha1WithRSAEncryption and of rsaEncryption in two octets) give the
// registry's texts and kinds of the shortest form, read in place as through
// the tree (a pkiPublicationInfo attribute in the subject).
TEST_F(CertInfoTest, AlgorithmIdentifiersLongerThanNeeded) {
  const Bytes longSha1WithRsa = der::tlv(0x06, der::hex("2A 86 48 86 F7 0D 01 01 80 05"));
  const Bytes longRsa = der::tlv(0x06, der::hex("2A 86 48 86 F7 0D 01 01 80 01"));
  der::CertificateParts parts;
  parts.outerAlgorithm = der::seq({longSha1WithRsa, der::null()});
  parts.subjectPublicKeyInfo =
      der::seq({der::seq({longRsa, der::null()}),
                der::tlv(0x03, der::cat({{0x00}, der::rsa1024PublicKey()}))});
  der::CertificateParts tree = parts;
  tree.subject = der::seq({der::set({der::seq({der::oid("2.5.4.6"),
                                               der::tlv(der::kPrintable, der::bytes("CN"))})}),
                           der::set({der::seq({der::oid("2.5.4.3"),
                                               der::tlv(der::kUtf8, der::bytes("leaf.example"))})}),
                           requestStructureRdn()});
  auto expected = expectedDefaultRecord();
  for (const der::CertificateParts* road : {&parts, &tree}) {
    SCOPED_TRACE(road == &parts ? "in place" : "tree");
    auto record = newRecord(0xCD);
    ASSERT_EQ(getInfo(road->build(), record.get()), VELT_OK);
    EXPECT_STREQ(record->signatureAlgorithm, "1-2-840-113549-1-1-5");
    EXPECT_STREQ(record->publicKeyAlgorithm, "1-2-840-113549-1-1-1");
    EXPECT_EQ(record->publicKeyAlgorithmKind, 3);
    EXPECT_EQ(std::memcmp(record.get(), expected.get(), sizeof(CertInfoRecord)), 0);
  }
}

// Validity dates are local dates of the process, here UTC+8.
TEST_F(CertInfoTest, LocalDatesInUtcPlus8) {
  struct Row {
    const char* name;
    Bytes time;
    const char* date;
  };
  // Midnight in UTC+8 is 16:00 UTC. 20:00 UTC is 04:00 on the next day, while 15:59:59 UTC is
  // 23:59:59 on the same day, and half a second more must not round it up. With offset -0100,
  // 20:00 means 21:00 UTC, or 05:00 the next day. The last three times cannot be converted and
  // give an empty date, not an error.
  const Row rows[] = {
      {"20:00 UTC on New Year's Eve", der::utcTime("241231200000Z"), "2025-01-01"},
      {"15:59:59 UTC stays on the day", der::utcTime("241231155959Z"), "2024-12-31"},
      {"UTCTime without seconds", der::utcTime("2412311600Z"), "2025-01-01"},
      {"UTCTime with an offset", der::utcTime("241231200000-0100"), "2025-01-01"},
      {"UTCTime 49 is 2049", der::utcTime("491231160000Z"), "2050-01-01"},
      {"UTCTime 99 is 1999", der::utcTime("990630000000Z"), "1999-06-30"},
      {"GeneralizedTime after 2050", der::generalizedTime("20551231160000Z"), "2056-01-01"},
      {"GeneralizedTime 2099", der::generalizedTime("20990615120000Z"), "2099-06-15"},
      {"GeneralizedTime with fraction", der::generalizedTime("20301231155959.5Z"), "2030-12-31"},
      {"too short to convert", der::utcTime("2412"), ""},
      {"no zone", der::utcTime("241231200000"), ""},
      {"empty time", der::utcTime(""), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    der::CertificateParts parts;
    // The notAfter is the same in each row, midnight UTC and so 08:00 local on the same day. It
    // shows that a notBefore that cannot be converted does not spoil the other date.
    parts.validity = der::seq({row.time, der::generalizedTime("20550101000000Z")});
    auto record = newRecord(0xAB);
    ASSERT_EQ(getInfo(parts.build(), record.get()), VELT_OK);
    EXPECT_FIELD(record->notBefore, row.date);
    EXPECT_FIELD(record->notAfter, "2055-01-01");
  }
}

}  // namespace
}  // namespace testing
}  // namespace velt
