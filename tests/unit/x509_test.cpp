// Tests of the certificate type library: the certificate structure, names and
// their attribute values, general names, the key usage bit string and the
// basic constraints value, decoded from hand-built DER; the failures a
// certificate decoding must report; and the rendering of a sample
// certificate against its reviewed golden text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "primitives/asn1_bit_string.h"
#include "support/certificate_builder.h"
#include "support/hex.h"
#include "support/test_files.h"
#include "support/time_zone.h"
#include "types/x509/attribute_value_factory.h"
#include "types/x509/certificate.h"
#include "types/x509/general_name.h"
#include "types/x509/name.h"

namespace velt {
namespace {

namespace der = test::der;
using der::Bytes;

// The vector's own length bounds the decode. An empty vector passes length 0 with a data pointer
// that may be null, which is what the "empty input" row relies on. A result of 0 means success.
int32_t decodeInto(Asn1Value& value, const Bytes& bytes) {
  return value.decode(bytes.data(), static_cast<int32_t>(bytes.size()), nullptr, kFormatBinary);
}

// The DER encoding of a decoded value, measured first.
Bytes encodeAgain(Asn1Value& value) {
  // The length has to be computed first, because the buffer is sized from it and encode receives
  // no capacity of its own. A result of zero or less gives an empty vector, so the cast to size_t
  // does not see a negative number.
  const int32_t n = value.computeLength();
  Bytes out(static_cast<size_t>(n > 0 ? n : 0));
  // EXPECT is used here because gtest's ASSERT macros return without a value and so do not compile
  // in a function that returns Bytes. After a failed encode the vector is still returned, and the
  // caller's comparison runs on it.
  EXPECT_EQ(value.encode(out.data(), kFormatBinary), 0);
  return out;
}

// ---- structure ---------------------------------------------------------------

TEST(CertificateTest, FreshValueHasThePresets) {
  Certificate cert;
  EXPECT_EQ(cert.signedValue(), &cert.tbsCertificate);
  // Version is optional, yet it starts out present with 2, the encoded number of a v3 certificate.
  // A certificate that omits the element must therefore clear this state while decoding, which the
  // v1 case of OptionalPartsAsFound checks.
  EXPECT_TRUE(cert.tbsCertificate.version.isPresent());
  EXPECT_EQ(cert.tbsCertificate.version.toInt(), 2);
  EXPECT_FALSE(cert.tbsCertificate.extensions.isPresent());
  EXPECT_EQ(cert.extensionList(), nullptr);
  EXPECT_EQ(cert.extensionCount(), 0u);
  // The comparison is by address: selected() points at the member that is in use within the same
  // Validity. The preset is generalizedTime, so a decoded UTCTime has to move the selection.
  EXPECT_EQ(cert.tbsCertificate.validity.notBefore.selected(),
            &cert.tbsCertificate.validity.notBefore.generalizedTime);
  EXPECT_EQ(cert.tbsCertificate.validity.notAfter.selected(),
            &cert.tbsCertificate.validity.notAfter.generalizedTime);
}

// The default parts serve as the known good certificate. The other tests change one or two of
// these parts, so a failure there can be put down to the change as long as this test passes.
TEST(CertificateTest, V3CertificateDecodesAndRoundTrips) {
  const der::CertificateParts parts;
  const Bytes input = parts.build();
  Certificate cert;
  // ASSERT ends the test on a failed decode, since the checks below would otherwise read values
  // that were only partly filled in.
  ASSERT_EQ(decodeInto(cert, input), 0);
  const TBSCertificate& tbs = cert.tbsCertificate;
  EXPECT_TRUE(tbs.version.isPresent());
  EXPECT_EQ(tbs.version.toInt(), 2);
  ByteString serial;
  tbs.serialNumber.renderHex(serial);
  EXPECT_EQ(serial.str(), "01 A2");
  EXPECT_STREQ(cert.algorithm.type().dashedText(), "1-2-840-113549-1-1-5");
  EXPECT_STREQ(tbs.subjectPublicKeyInfo.algorithm.type().dashedText(), "1-2-840-113549-1-1-1");
  // The length takes in the leading octet of a BIT STRING that counts unused bits, so 141 is that
  // octet plus 140 octets of key.
  EXPECT_EQ(tbs.subjectPublicKeyInfo.subjectPublicKey.contentLength(), 141);
  EXPECT_EQ(tbs.validity.notBefore.selected(), &tbs.validity.notBefore.utcTime);
  EXPECT_FALSE(tbs.issuerUniqueID.isPresent());
  EXPECT_FALSE(tbs.subjectUniqueID.isPresent());
  ASSERT_EQ(cert.extensionCount(), 1u);
  const Extension* ku = cert.extensionList()->at(0);
  EXPECT_STREQ(ku->extnID.dashedText(), "2-5-29-15");
  EXPECT_TRUE(ku->isCritical());
  // The OCTET STRING holds another DER element, kept here as plain octets: tag 03, length 02, 5
  // unused bits, then A0. The header of the OCTET STRING itself is not part of contents().
  EXPECT_EQ(
      test::toHex(ku->extnValue.contents(), static_cast<size_t>(ku->extnValue.contentLength())),
      "03 02 05 A0");
  // Comparing octet for octet also catches a part that was decoded into the wrong field or lost,
  // which the single checks above could miss.
  EXPECT_EQ(encodeAgain(cert), input);
}

// The shapes of a certificate that decode, and what the decoded value shows.
TEST(CertificateTest, OptionalPartsAsFound) {
  {
    SCOPED_TRACE("v1: no version, no extensions");
    der::CertificateParts parts;
    // Clearing a part makes the builder leave the element out altogether, rather than write it
    // with empty contents.
    parts.version.clear();
    parts.extensions.clear();
    Certificate cert;
    ASSERT_EQ(decodeInto(cert, parts.build()), 0);
    // A fresh value reports the version as present, so this shows that decoding withdrew the
    // preset. If it stayed, the encoding below would gain an element that the input lacks.
    EXPECT_FALSE(cert.tbsCertificate.version.isPresent());
    EXPECT_EQ(cert.extensionList(), nullptr);
    EXPECT_EQ(cert.extensionCount(), 0u);
    EXPECT_EQ(encodeAgain(cert), parts.build());
  }
  {
    SCOPED_TRACE("v3 with an empty extension list");
    der::CertificateParts parts;
    parts.extensions = der::extensions({});
    Certificate cert;
    ASSERT_EQ(decodeInto(cert, parts.build()), 0);
    // A list that is present but empty differs from an absent one, although extensionCount() is 0
    // for both. Only the pointer tells them apart, and the encoder needs the difference to write
    // the empty list back.
    ASSERT_NE(cert.extensionList(), nullptr);
    EXPECT_EQ(cert.extensionCount(), 0u);
    EXPECT_EQ(encodeAgain(cert), parts.build());
  }
  {
    SCOPED_TRACE("unique identifiers in a v1 certificate");
    der::CertificateParts parts;
    parts.version.clear();
    parts.extensions.clear();
    // 0x81 and 0x82 are context tags 1 and 2 in primitive form, standing in place of the BIT
    // STRING tag. The first content octet is still the unused bit count: 00 before AA BB, and 04
    // before C0.
    parts.issuerUniqueID = der::tlv(0x81, der::hex("00 AA BB"));
    parts.subjectUniqueID = der::tlv(0x82, der::hex("04 C0"));
    Certificate cert;
    ASSERT_EQ(decodeInto(cert, parts.build()), 0);
    EXPECT_TRUE(cert.tbsCertificate.issuerUniqueID.isPresent());
    EXPECT_TRUE(cert.tbsCertificate.subjectUniqueID.isPresent());
    // Two octets: the unused bit count 04 and the data octet C0.
    EXPECT_EQ(cert.tbsCertificate.subjectUniqueID.contentLength(), 2);
    EXPECT_EQ(encodeAgain(cert), parts.build());
  }
  {
    SCOPED_TRACE("GeneralizedTime notAfter only");
    der::CertificateParts parts;
    // The two times use different types on purpose: each end of the validity selects its
    // alternative from its own tag, so one being UTCTime says nothing about the other.
    parts.validity =
        der::seq({der::utcTime("491231235959Z"), der::generalizedTime("20550101000000Z")});
    Certificate cert;
    ASSERT_EQ(decodeInto(cert, parts.build()), 0);
    const Validity& v = cert.tbsCertificate.validity;
    EXPECT_EQ(v.notBefore.selected(), &v.notBefore.utcTime);
    EXPECT_EQ(v.notAfter.selected(), &v.notAfter.generalizedTime);
    EXPECT_EQ(encodeAgain(cert), parts.build());
  }
  {
    SCOPED_TRACE("bytes after the certificate are not read");
    der::CertificateParts parts;
    Bytes input = parts.build();
    const size_t size = input.size();
    // The two added octets form a complete empty SEQUENCE, so they would parse if the decoder went
    // on. The decode still returns 0, and the encoded size equals the size before they were added.
    input.push_back(0x30);
    input.push_back(0x00);
    Certificate cert;
    ASSERT_EQ(decodeInto(cert, input), 0);
    EXPECT_EQ(encodeAgain(cert).size(), size);
  }
}

TEST(CertificateTest, ExtensionCriticalityAndLookup) {
  der::CertificateParts parts;
  // The same identifier appears twice, and the decode accepts it: duplicates are left for the
  // caller to find through the lookup below.
  parts.extensions = der::extensions({
      der::extension("2.5.29.14", {}, der::hex("04 01 AA")),                      // no element
      der::extension("2.5.29.15", der::boolean(false), der::hex("03 02 05 A0")),  // FALSE
      der::extension("2.5.29.15", der::boolean(true), der::hex("03 02 01 06")),   // TRUE
  });
  Certificate cert;
  ASSERT_EQ(decodeInto(cert, parts.build()), 0);
  const Extensions* list = cert.extensionList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 3u);
  EXPECT_FALSE(list->at(0)->critical.isPresent());
  EXPECT_FALSE(list->at(0)->isCritical());
  // isPresent() tells whether the BOOLEAN was in the input, isCritical() what it amounts to. An
  // absent element and an explicit FALSE are both not critical, but only the second is written out
  // again.
  EXPECT_TRUE(list->at(1)->critical.isPresent());
  EXPECT_FALSE(list->at(1)->isCritical());
  EXPECT_TRUE(list->at(2)->isCritical());
  // The first occurrence for n = 0, the next for n = 1, then nothing.
  EXPECT_EQ(list->findExtension("2-5-29-15", 0), list->at(1));
  // The second argument counts matches, not positions: n = 1 gives the element at index 2, because
  // the extension at index 0 has another identifier and is passed over.
  EXPECT_EQ(list->findExtension("2-5-29-15", 1), list->at(2));
  EXPECT_EQ(list->findExtension("2-5-29-15", 2), nullptr);
  EXPECT_EQ(list->findExtension("2-5-29-19", 0), nullptr);
  // The explicit FALSE stays in the encoding.
  EXPECT_EQ(encodeAgain(cert), parts.build());
}

// ---- failures ----------------------------------------------------------------

TEST(CertificateTest, MalformedCertificatesFail) {
  struct Row {
    const char* name;
    Bytes input;
    int32_t expected;
  };
  // The leading 00 keeps E1 and F1 positive, since their top bit is set. The integers are well
  // formed, so the failure comes from having parameters at all; DsaWithoutParametersDecodes shows
  // the same algorithm accepted without them.
  const Bytes dsaParameters =
      der::seq({der::integer("00 E1"), der::integer("00 F1"), der::integer("02")});
  auto withSpki = [](const Bytes& spki) {
    der::CertificateParts p;
    p.subjectPublicKeyInfo = spki;
    return p.build();
  };
  auto withSubject = [](const Bytes& subject) {
    der::CertificateParts p;
    p.subject = subject;
    return p.build();
  };
  der::CertificateParts extraInValidity;
  extraInValidity.validity =
      der::seq({der::utcTime("240101000000Z"), der::utcTime("341231235959Z"), der::integer("01")});
  der::CertificateParts extraInAlgorithm;
  // The first NULL is taken as the parameters, and the second is then left over inside the
  // SEQUENCE.
  extraInAlgorithm.signature =
      der::algorithm("1.2.840.113549.1.1.5", der::cat({der::null(), der::null()}));
  der::CertificateParts extraInExtension;
  // The extension is put together by hand because the INTEGER has to follow the value inside the
  // same SEQUENCE. The critical element is absent, so identifier and value are read normally
  // before the surplus is met.
  extraInExtension.extensions = der::extensions(
      {der::tlv(0x30, der::cat({der::oid("2.5.29.15"), der::octets(der::hex("03 02 05 A0")),
                                der::integer("01")}))});
  der::CertificateParts extraInTbs;
  // Appending to the last part puts the INTEGER inside TBSCertificate, within its length. Appended
  // to the finished certificate it would lie outside the outer element and be ignored.
  extraInTbs.extensions = der::cat({extraInTbs.extensions, der::integer("07")});
  der::CertificateParts serialAsOctets;
  serialAsOctets.serialNumber = der::octets(der::hex("01"));
  der::CertificateParts noSpki;  // TBSCertificate ends before its 7th component
  noSpki.subjectPublicKeyInfo.clear();
  // The extensions go as well, so that the contents end where the key is expected. Otherwise the
  // decoder would meet the extensions' tag there instead of running out of octets.
  noSpki.extensions.clear();
  const Bytes good = der::CertificateParts().build();
  // Skipping 4 octets removes the outer header, which holds only while that header is the tag, 82
  // and two length octets, that is for contents of 256 to 65535 octets. The row below wraps the
  // result again with a new length, so the NULL counts as a component of the certificate and not
  // as trailing bytes.
  const Bytes fourth = der::cat({Bytes(good.begin() + 4, good.end()), der::null()});

  // Two codes are told apart. A wrong tag on the serial number or on the outer element gives
  // kUnexpectedTag, while an attribute value of a type not allowed for it gives kMalformed, like
  // surplus or missing octets.
  const Row rows[] = {
      {"DSA parameters",
       withSpki(der::seq({der::algorithm("1.2.840.10040.4.1", dsaParameters),
                          der::tlv(0x03, der::hex("00 02 01 05"))})),
       kMalformed},
      {"DSA signature algorithm with parameters",
       [] {
         // Only the outer algorithm changes. The signature algorithm inside TBSCertificate keeps
         // its default, so the failure belongs to the NULL after the DSA identifier.
         der::CertificateParts p;
         p.outerAlgorithm = der::algorithm("1.2.840.10040.4.3", der::null());
         return p.build();
       }(),
       kMalformed},
      {"NULL parameters with contents",
       withSpki(der::seq({der::algorithm("1.2.840.113549.1.1.1", der::tlv(0x05, der::hex("00"))),
                          der::tlv(0x03, der::hex("00 30 00"))})),
       kMalformed},
      {"commonName as INTEGER",
       withSubject(der::name({der::rdn({{"2.5.4.3", der::integer("05")}})})), kMalformed},
      {"commonName as NumericString",
       withSubject(der::name({der::rdn({der::attr("2.5.4.3", 0x12, "123")})})), kMalformed},
      {"countryName as VisibleString",
       withSubject(der::name({der::rdn({der::attr("2.5.4.6", 0x1A, "CN")})})), kMalformed},
      {"emailAddress as SEQUENCE",
       withSubject(der::name({der::rdn({{"1.2.840.113549.1.9.1", der::seq({})}})})), kMalformed},
      {"unlisted attribute as OCTET STRING",
       withSubject(der::name({der::rdn({{"2.5.4.5", der::octets(der::hex("41"))}})})), kMalformed},
      {"octets left in Validity", extraInValidity.build(), kMalformed},
      {"octets left in AlgorithmIdentifier", extraInAlgorithm.build(), kMalformed},
      {"octets left in Extension", extraInExtension.build(), kMalformed},
      {"octets left in TBSCertificate", extraInTbs.build(), kMalformed},
      {"octets left in Certificate", der::tlv(0x30, fourth), kMalformed},
      {"serial number as OCTET STRING", serialAsOctets.build(), kUnexpectedTag},
      {"TBSCertificate without subjectPublicKeyInfo", noSpki.build(), kMalformed},
      {"outer SET", der::tlv(0x31, Bytes(good.begin() + 4, good.end())), kUnexpectedTag},
      {"empty input", Bytes{}, kMalformed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new object for each row keeps what a failed decode left behind from influencing the next
    // one.
    Certificate cert;
    EXPECT_EQ(decodeInto(cert, row.input), row.expected);
  }
}

// Every proper prefix of a certificate fails: no element is read beyond the
// octets given.
TEST(CertificateTest, TruncatedCertificateFails) {
  const Bytes input = der::CertificateParts().build();
  // The loop stops one short of the full size, because the whole input decodes. It starts at 0, so
  // the empty input is covered too.
  for (size_t n = 0; n < input.size(); ++n) {
    SCOPED_TRACE("first " + std::to_string(n) + " octets");
    // The prefix is copied into a vector of exactly n octets. A read past the end then leaves the
    // buffer, where a memory checker can notice it, instead of quietly finding the rest of the
    // certificate.
    Bytes prefix(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(n));
    Certificate cert;
    EXPECT_EQ(decodeInto(cert, prefix), kMalformed);
  }
}

TEST(CertificateTest, DsaWithoutParametersDecodes) {
  der::CertificateParts parts;
  parts.subjectPublicKeyInfo =
      der::seq({der::algorithm("1.2.840.10040.4.1"), der::tlv(0x03, der::hex("00 02 01 05"))});
  parts.outerAlgorithm = der::algorithm("1.2.840.10040.4.3");
  Certificate cert;
  ASSERT_EQ(decodeInto(cert, parts.build()), 0);
  EXPECT_FALSE(cert.tbsCertificate.subjectPublicKeyInfo.algorithm.parameters().isPresent());
  EXPECT_EQ(encodeAgain(cert), parts.build());
}

// An algorithm the parameters factory does not list keeps its parameters as
// a wildcard value: the element's tag number and content octets, unchanged.
TEST(CertificateTest, UnknownAlgorithmParametersKeptAsWildcard) {
  struct Row {
    const char* name;
    const char* algorithm;
    Bytes parameters;
    // The tag number stands without its class and constructed bits: a SEQUENCE is written 0x30,
    // which splits into number 16 and constructed = true.
    int32_t tagNumber;
    bool constructed;
  };
  const Row rows[] = {
      {"EC named curve", "1.2.840.10045.2.1", der::oid("1.2.840.10045.3.1.7"), 6, false},
      {"OCTET STRING", "1.2.3.4", der::octets(der::hex("AB CD")), 4, false},
      {"explicit curve SEQUENCE", "1.2.840.10045.2.1",
       der::seq({der::integer("01"), der::seq({der::oid("1.2.840.10045.1.1")})}), 16, true},
      {"NULL", "1.3.101.112", der::null(), 5, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    der::CertificateParts parts;
    parts.subjectPublicKeyInfo = der::seq(
        {der::algorithm(row.algorithm, row.parameters), der::tlv(0x03, der::hex("00 04 11 22"))});
    Certificate cert;
    ASSERT_EQ(decodeInto(cert, parts.build()), 0);
    AlgorithmParameters& parameters =
        cert.tbsCertificate.subjectPublicKeyInfo.algorithm.parameters();
    EXPECT_TRUE(parameters.isPresent());
    // The cast gives null if the factory picked a concrete type. That matters most for the NULL
    // row, where an algorithm with a listed NULL parameter would not end up as a wildcard.
    auto* any = dynamic_cast<Asn1AnyValue*>(parameters.inner());
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(any->tagNumber(), row.tagNumber);
    EXPECT_EQ(any->isConstructed(), row.constructed);
    // The header is the parameters element's own: 1 identifier octet and a
    // short length in every row.
    const Bytes contents(row.parameters.begin() + 2, row.parameters.end());
    EXPECT_EQ(test::toHex(any->contents(), static_cast<size_t>(any->contentLength())),
              test::toHex(contents));
    EXPECT_EQ(encodeAgain(cert), parts.build());
  }
}

// ---- names -------------------------------------------------------------------

std::string lookup(const Name& name, const char* type, int n, int32_t* status,
                   uint8_t* tag = nullptr) {
  // The marker text shows whether findAttribute wrote to its output: a lookup that finds nothing
  // must return it unchanged. Passing a tag pointer also changes the text, from the converted
  // string to the raw content octets.
  ByteString text("untouched");
  *status = name.rdnSequence.findAttribute(type, text, tag, n);
  return text.str();
}

TEST(NameTest, AttributeLookup) {
  // The common name occurs in the second and the fourth RDN, with a two-valued RDN and other types
  // between, so the lookups have to search across RDNs as well as within one.
  const Bytes encoded = der::name({
      der::rdn({der::attr("2.5.4.6", der::kUtf8, "CN")}),
      der::rdn({der::attr("2.5.4.3", der::kPrintable, "first"),
                der::attr("2.5.4.11", der::kPrintable, "unit in a multi-valued RDN")}),
      der::rdn({der::attr("2.5.4.5", der::kPrintable, "SN-1")}),
      der::rdn({der::attr("2.5.4.3", der::kTeletex, "second")}),
      der::rdn({der::attr("1.2.840.113549.1.9.1", der::kIa5, "a@example.com")}),
  });
  Name name;
  ASSERT_EQ(decodeInto(name, encoded), 0);
  EXPECT_EQ(encodeAgain(name), encoded);

  int32_t status = 0;
  EXPECT_EQ(lookup(name, "2-5-4-3", 0, &status), "first");
  EXPECT_EQ(status, 0);
  // The index counts values of the requested type over the whole name, so 1 reaches the fourth
  // RDN.
  EXPECT_EQ(lookup(name, "2-5-4-3", 1, &status), "second");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(lookup(name, "2-5-4-3", 2, &status), "untouched");
  EXPECT_EQ(status, kNotFound);
  EXPECT_EQ(lookup(name, "2-5-4-11", 0, &status), "unit in a multi-valued RDN");
  EXPECT_EQ(lookup(name, "2-5-4-6", 0, &status), "CN");
  EXPECT_EQ(lookup(name, "2-5-4-5", 0, &status), "SN-1");
  EXPECT_EQ(lookup(name, "1-2-840-113549-1-9-1", 0, &status), "a@example.com");
  // A type that is missing altogether ends the same way as an index past the last match.
  EXPECT_EQ(lookup(name, "2-5-4-7", 0, &status), "untouched");
  EXPECT_EQ(status, kNotFound);

  // With a tag output: the value's tag and its octets.
  uint8_t tag = 0;
  EXPECT_EQ(lookup(name, "2-5-4-3", 1, &status, &tag), "second");
  EXPECT_EQ(status, 0);
  // 20 is TeletexString, and 12 below is UTF8String: the tag as it was in the input, not that of
  // the converted text.
  EXPECT_EQ(tag, 20);
  EXPECT_EQ(lookup(name, "2-5-4-6", 0, &status, &tag), "CN");
  EXPECT_EQ(tag, 12);

  // The value types the factory chose.
  const RelativeDistinguishedName* email = name.rdnSequence.at(4);
  EXPECT_NE(dynamic_cast<EmailAddressString*>(email->at(0)->valueHolder()->inner()), nullptr);
  const AttributeTypeAndValue* serial = name.rdnSequence.at(2)->at(0);
  EXPECT_NE(dynamic_cast<DirectoryString*>(serial->valueHolder()->inner()), nullptr);
  // value() looks through the DirectoryString to the string chosen inside it, while the holder's
  // inner() above stops at the DirectoryString itself.
  EXPECT_NE(dynamic_cast<Asn1PrintableString*>(serial->value()), nullptr);
}

// Which attribute types the factory gives a DirectoryString, as the quick
// answer by identifier length and the comparison with the table's rows say
// it: the name types, emailAddress, and types of a length the other rows
// share but no row of, against the certificate request's controls.
TEST(NameTest, AttributeTakesDirectoryString) {
  struct Row {
    const char* dotted;
    bool directoryString;
  };
  const Row rows[] = {
      {"2.5.4.3", true},
      {"2.5.4.42", true},
      {"1.2.840.113549.1.9.1", true},
      {"1.3.6.1.5.5.7.5.1.1", false},  // id-regCtrl-regToken
      {"1.3.6.1.5.5.7.5.1.6", false},  // id-regCtrl-protocolEncrKey
      {"1.3.6.1.5.5.7.5.2.2", false},  // id-regInfo-certReq
      {"1.3.6.1.5.5.7.5.1.9", true},   // the same length, no row
      {"1.3.6.1.4.1.311.60.2.1.3", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dotted);
    // These are the content octets alone, without tag and length. 1.3.6.1.5.5.7.5.1.9 gives 2B 06
    // 01 05 05 07 05 01 09, nine octets, as many as the three rows that expect false and as many
    // as emailAddress. Length alone cannot decide among them, so the octets have to be compared.
    const Bytes octets = test::der::oidContents(row.dotted);
    EXPECT_EQ(attributeTakesDirectoryString(octets.data(), static_cast<int32_t>(octets.size())),
              row.directoryString);
  }
}

TEST(NameTest, ConvertedAndRawStringValues) {
  // 北京 in BMPString and UTF8String; the local code page is GB (CP936).
  const Bytes bmp = der::bmpFromUtf8("\xE5\x8C\x97\xE4\xBA\xAC");
  // The same two characters arrive in two encodings, and the third value is "AB" with four octets
  // to a character.
  const Bytes encoded = der::name({
      der::rdn({{"2.5.4.3", der::tlv(der::kBmp, bmp)}}),
      der::rdn({der::attr("2.5.4.10", der::kUtf8, "\xE5\x8C\x97\xE4\xBA\xAC")}),
      der::rdn({{"2.5.4.7", der::tlv(der::kUniversal, der::hex("00 00 00 41 00 00 00 42"))}}),
  });
  Name name;
  ASSERT_EQ(decodeInto(name, encoded), 0);
  int32_t status = 0;
  EXPECT_EQ(lookup(name, "2-5-4-3", 0, &status), "\xB1\xB1\xBE\xA9");
  EXPECT_EQ(lookup(name, "2-5-4-10", 0, &status), "\xB1\xB1\xBE\xA9");
  // A UniversalString comes back unconverted. The length 8 must be given, since a std::string
  // built from the literal alone would stop at its first zero octet.
  EXPECT_EQ(lookup(name, "2-5-4-7", 0, &status), std::string("\0\0\0A\0\0\0B", 8));
  uint8_t tag = 0;
  // With a tag requested, the same value comes back as its BMPString octets, 53 17 4E AC, instead
  // of the GB text.
  EXPECT_EQ(der::bytes(lookup(name, "2-5-4-3", 0, &status, &tag)), bmp);
  EXPECT_EQ(tag, 30);
}

TEST(NameTest, EmptyNameAndEmptyRdnDecode) {
  // The encodings are 30 00, and 30 02 31 00 with one empty SET inside. Neither holds an
  // attribute, so the lookup must report kNotFound instead of reading a first element.
  for (const Bytes& encoded : {der::name({}), der::name({der::rdn({})})}) {
    SCOPED_TRACE(test::toHex(encoded));
    Name name;
    ASSERT_EQ(decodeInto(name, encoded), 0);
    int32_t status = 0;
    lookup(name, "2-5-4-3", 0, &status);
    EXPECT_EQ(status, kNotFound);
    EXPECT_EQ(encodeAgain(name), encoded);
  }
}

// ---- general names, key usage, basic constraints --------------------------------

TEST(GeneralNameTest, Alternatives) {
  struct Row {
    const char* name;
    Bytes input;
    // The index equals the context tag number: 0x82 is context class plus 2 and gives 2, and 0xA4
    // is the same class with the constructed bit plus 4 and gives 4.
    int chosen;  // index of the alternative, -1 when decoding must fail
  };
  // A Name is itself a CHOICE, so its [4] tag wraps the whole SEQUENCE instead of replacing its
  // tag. The bare Name begins with 30, which matches no alternative.
  const Bytes dirName = der::simpleName({{"2.5.4.3", "dir"}});
  const Row rows[] = {
      {"dNSName", der::hex("82 03 61 62 63"), 2},
      {"iPAddress", der::hex("87 04 C0 A8 01 01"), 7},
      {"registeredID", der::hex("88 03 2A 03 04"), 8},
      {"rfc822Name", der::hex("81 03 61 40 62"), 1},
      {"uniformResourceIdentifier", der::hex("86 03 68 3A 2F"), 6},
      {"directoryName", der::tlv(0xA4, dirName), 4},
      {"otherName with a UTF8String",
       der::tlv(0xA0, der::cat({der::oid("1.3.6.1.4.1.311.20.2.3"),
                                der::explicitTag(0, der::tlv(der::kUtf8, der::bytes("u@x")))})),
       0},
      {"ediPartyName",
       der::tlv(0xA5, der::explicitTag(1, der::tlv(der::kPrintable, der::bytes("p")))), 5},
      {"Name without its [4]", dirName, -1},
      {"tag [9]", der::hex("89 01 00"), -1},
      {"ediPartyName without partyName",
       der::tlv(0xA5, der::explicitTag(0, der::tlv(der::kPrintable, der::bytes("a")))), -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GeneralName name;
    const int32_t status = decodeInto(name, row.input);
    if (row.chosen < 0) {
      // These rows ask only that decoding fails, not with which code.
      EXPECT_NE(status, 0);
      continue;
    }
    ASSERT_EQ(status, 0);
    EXPECT_EQ(name.chosenIndex(), row.chosen);
    EXPECT_EQ(encodeAgain(name), row.input);
  }
  GeneralName dns;
  ASSERT_EQ(decodeInto(dns, der::hex("82 03 61 62 63")), 0);
  ASSERT_NE(dns.dNSName(), nullptr);
  EXPECT_EQ(dns.inner(), dns.dNSName());
  // The accessor of an alternative that was not chosen gives null, so a caller can test for a kind
  // of name by calling its accessor.
  EXPECT_EQ(dns.uniformResourceIdentifier(), nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(dns.dNSName()->contents()), 3), "abc");
  GeneralName other;
  // Index 6 is the otherName row; inserting a row before it would make this decode something else.
  ASSERT_EQ(decodeInto(other, rows[6].input), 0);
  ASSERT_NE(other.otherName(), nullptr);
  const Asn1Value* value = other.otherName()->value.inner();
  ASSERT_NE(value, nullptr);
  // The value wrapper is looked through to the element inside its [0] tag: a UTF8String, number
  // 12, with the three octets of "u@x".
  EXPECT_EQ(value->tagNumber(), 12);
  EXPECT_EQ(value->contentLength(), 3);
}

TEST(KeyUsageBitsTest, DecodeBitsAndNames) {
  // The preset is 7 unused bits in two zero octets, so 16 - 7 = 9 bits, one for each usage from 0
  // to 8.
  EXPECT_EQ(test::toHex(KeyUsageBits().contents(), 3), "07 00 00");
  struct Row {
    Bytes input;
    int32_t significant;
    // Bit strings count from the top bit of the first octet, and bit i becomes 1 << i here. A0
    // with 5 unused bits has 3 bits, of which 0 and 2 are set: 1 + 4 = 5. 80 80 with 7 unused bits
    // has 9, of which 0 and 8 are set: 0x001 + 0x100 = 0x101.
    int32_t asInt;
    const char* text;
  };
  const Row rows[] = {
      {der::hex("03 02 05 A0"), 3, 0x5,
       "\xCA\xFD\xD7\xD6\xC7\xA9\xC3\xFB,\xC3\xDC\xD4\xBF\xBC\xD3\xC3\xDC"},
      {der::hex("03 02 01 06"), 7, 0x60, "\xD6\xA4\xCA\xE9\xC7\xA9\xC3\xFB,CRL\xC7\xA9\xC3\xFB"},
      {der::hex("03 03 07 80 80"), 9, 0x101,
       "\xCA\xFD\xD7\xD6\xC7\xA9\xC3\xFB,\xD6\xBB\xC4\xDC\xBD\xE2\xC3\xDC"},
      {der::hex("03 01 00"), 0, 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(test::toHex(row.input));
    KeyUsageBits bits;
    ASSERT_EQ(decodeInto(bits, row.input), 0);
    EXPECT_EQ(bits.significantBits(), row.significant);
    EXPECT_EQ(bits.bitsAsInt(), row.asInt);
    ByteString text;
    // The text is the GB names of the set bits in bit order, joined by commas; with no bits it is
    // empty.
    bits.render(text, 0);
    EXPECT_EQ(text.str(), row.text);
  }
  // Names exist for bits 0 to 8. Just outside that range on either side the answer is null, so a
  // caller must test it before printing.
  EXPECT_EQ(keyUsageBitName(-1), nullptr);
  EXPECT_EQ(keyUsageBitName(9), nullptr);
  EXPECT_STREQ(keyUsageBitName(6), "CRL\xC7\xA9\xC3\xFB");
}

TEST(BasicConstraintsTest, Values) {
  struct Row {
    Bytes input;
    bool cAPresent;
    // The octet is kept as it was encoded, so TRUE reads as 0xFF and not as 1.
    uint8_t cA;
    bool pathPresent;
    int32_t path;
  };
  const Row rows[] = {
      {der::hex("30 00"), false, 0, false, 0},
      {der::hex("30 03 01 01 FF"), true, 0xFF, false, 0},
      {der::hex("30 06 01 01 FF 02 01 00"), true, 0xFF, true, 0},
      {der::hex("30 06 01 01 FF 02 01 03"), true, 0xFF, true, 3},
      {der::hex("30 03 02 01 05"), false, 0, true, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(test::toHex(row.input));
    BasicConstraints value;
    ASSERT_EQ(decodeInto(value, row.input), 0);
    EXPECT_EQ(value.cA.isPresent(), row.cAPresent);
    EXPECT_EQ(value.cA.value(), row.cA);
    // An absent path length also reads as 0, which as a real limit means something quite
    // different. The second and third rows differ only in this flag.
    EXPECT_EQ(value.pathLenConstraint.isPresent(), row.pathPresent);
    EXPECT_EQ(value.pathLenConstraint.toInt(), row.path);
    EXPECT_EQ(encodeAgain(value), row.input);
  }
  BasicConstraints wrongOrder;
  // Components are taken in their fixed order. With the path length first, cA counts as absent and
  // the BOOLEAN that follows has no place.
  EXPECT_NE(decodeInto(wrongOrder, der::hex("30 06 02 01 03 01 01 FF")), 0);
}

// ---- rendering -----------------------------------------------------------------

// The tree of the sample certificate (tests/data/sample_v3.der, made by
// scripts/make-golden-sample.sh) against tests/golden/sample_v3.txt, which
// holds GB code page text (the dates and the converted strings). Local dates
// are those of UTC+8. With VELT_UPDATE_GOLDEN set, the text is written to
// the golden file instead, for review.
TEST(CertificateRenderTest, SampleMatchesGolden) {
  // The zone has to be set before render, which turns the dates into local time; without it the
  // text would depend on the machine running the test.
  test::ScopedTimeZone zone(test::kUtcPlus8);
  const std::string data = std::string(VELT_TEST_DATA_DIR) + "/sample_v3.der";
  const std::string golden = std::string(VELT_TEST_DATA_DIR) + "/../golden/sample_v3.txt";
  Bytes input;
  ASSERT_TRUE(test::readFile(data, &input)) << data;
  Certificate cert;
  ASSERT_EQ(decodeInto(cert, input), 0);
  ByteString text;
  cert.render(text, 0);
  // Only the presence of the variable counts, not its value. The comparison below still runs, but
  // against the text just written, so a pass in this mode says nothing about the rendering.
  if (std::getenv("VELT_UPDATE_GOLDEN")) {
    // Binary mode keeps line ends and GB octets as they were rendered on every platform.
    std::FILE* f = std::fopen(golden.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  std::string expected;
  ASSERT_TRUE(test::readTextFile(golden, &expected)) << golden;
  EXPECT_EQ(text.str(), expected);
  EXPECT_EQ(encodeAgain(cert), input);
}

}  // namespace
}  // namespace velt

namespace velt {
namespace {

// Which first identifier octets a deferred CHOICE rules out, as the CHOICE
// of all its alternatives would: every alternative's tag ruled out. The
// full profile reads a name attribute's value as any element where its
// DirectoryString rules it out, and the diagnostics skip optional
// components whose tag rules them out.
TEST(DeferredChoiceTest, RulesOutWhatNoAlternativeTakes) {
  struct Row {
    const char* name;
    // The octet carries class, constructed bit and number. 0xA2 passes as a string in constructed
    // form, while 0x84 and 0x80 are ruled out because directoryName and otherName need the
    // constructed bit. In the long forms 0x1F and 0x9F the number lies in later octets, so only
    // the class can rule them out.
    uint8_t identifier;
    bool directoryString;  // ruled out by a DirectoryString
    bool generalName;      // ruled out by a GeneralName
  };
  const Row rows[] = {
      {"PrintableString", 0x13, false, true},
      {"UTF8String", 0x0C, false, true},
      {"BMPString", 0x1E, false, true},
      {"NumericString", 0x12, true, true},
      {"SEQUENCE", 0x30, true, true},
      {"universal long form", 0x1F, false, true},
      {"dNSName", 0x82, true, false},
      {"dNSName constructed", 0xA2, true, false},
      {"directoryName", 0xA4, true, false},
      {"directoryName primitive", 0x84, true, true},
      {"otherName primitive", 0x80, true, true},
      {"registeredID", 0x88, true, false},
      {"context tag 9", 0x89, true, true},
      {"context long form", 0x9F, true, false},
      {"application class", 0x42, true, true},
  };
  // A fresh DirectoryString already has printableString chosen, yet 0x0C must not be ruled out:
  // the question concerns all alternatives, not the current choice. That also lets one object
  // serve every row.
  DirectoryString directoryString;
  GeneralName generalName;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(valueRulesOut(directoryString, row.identifier), row.directoryString);
    EXPECT_EQ(valueRulesOut(generalName, row.identifier), row.generalName);
  }
}

TEST(DeferredChoiceTest, ChosenAlternativeNamed) {
  DirectoryString directoryString;
  EXPECT_STREQ(directoryString.chosenName(), "printableString");
  // A DirectoryString is chosen by universal tag number, while the GeneralName below takes the
  // index of its alternative.
  ASSERT_NE(directoryString.choose(kTagUtf8String), nullptr);
  EXPECT_STREQ(directoryString.chosenName(), "utf8String");
  GeneralName generalName;
  // A GeneralName has no preset, so its name is null until a choice or a decode sets one.
  EXPECT_EQ(generalName.chosenName(), nullptr);
  ASSERT_NE(generalName.choose(2), nullptr);
  EXPECT_STREQ(generalName.chosenName(), "dNSName");
}

}  // namespace
}  // namespace velt
