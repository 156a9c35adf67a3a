// The certificate walk against the Certificate tree: the walk vouches for
// an input exactly when the tree decodes it (the exported functions answer
// from the walk alone), and what it notes is pinned here field by field
// where it matters; the records golden test holds the exported functions'
// outputs. The table pins where the walk must refuse and where it must
// follow the tree.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hostile/hostile_der.h"
#include "support/hex.h"
#include "support/test_files.h"
#include "types/x509/certificate.h"
#include "types/x509/certificate_walk.h"

namespace velt {
namespace {

using test::Bytes;
namespace h = hostile;

bool treeDecodes(const Bytes& der) {
  auto cert = std::make_unique<Certificate>();
  return cert->decode(der.data(), static_cast<int32_t>(der.size()), nullptr, kFormatBinary) == 0;
}

// Walks der (from a block of exactly its size) and expects the walk to
// vouch for it exactly when the tree decodes it, refusing it otherwise as
// a shape the types do not take. Returns the walk's answer.
bool expectWalkDecidesAsTree(const Bytes& der) {
  const Bytes exact(der);
  CertificateWalk walk;
  const bool vouched = walkCertificate(exact.data(), static_cast<int32_t>(exact.size()), &walk);
  EXPECT_EQ(vouched, treeDecodes(der)) << "input " << test::toHex(der);
  EXPECT_EQ(walk.refusal, vouched ? WalkRefusal::kNone : WalkRefusal::kMalformed);
  return vouched;
}

Bytes sampleCertificate() {
  Bytes der;
  EXPECT_TRUE(test::readFile(VELT_TEST_DATA_DIR "/sample_v3.der", &der));
  return der;
}

TEST(CertificateWalkTest, SampleIsWalkedAndAgrees) {
  const Bytes der = sampleCertificate();
  ASSERT_FALSE(der.empty());
  EXPECT_TRUE(expectWalkDecidesAsTree(der));
  // A few fields pinned, so that the agreement is not between two empty
  // walks: GeneralizedTime notAfter, a BMPString and a two-attribute RDN.
  CertificateWalk walk;
  ASSERT_TRUE(walkCertificate(der.data(), static_cast<int32_t>(der.size()), &walk));
  EXPECT_TRUE(walk.hasVersion);
  EXPECT_EQ(test::toHex(walk.serialNumber.data, static_cast<size_t>(walk.serialNumber.size)),
            "00 8A 2B 3C 4D 5E 6F 70 81");
  EXPECT_EQ(walk.notBefore.identifier, 0x17);
  EXPECT_EQ(walk.notAfter.identifier, 0x18);
  EXPECT_TRUE(walk.hasExtensions);
  EXPECT_GT(walk.extensionCount, 0);
  WalkedAttributes subject(walk.subject);
  OctetSpan type;
  OctetSpan value;
  uint8_t identifier = 0;
  std::vector<uint8_t> identifiers;
  while (subject.next(&type, &identifier, &value)) identifiers.push_back(identifier);
  EXPECT_EQ(identifiers, (std::vector<uint8_t>{0x13, 0x1E, 0x13, 0x13, 0x13, 0x13, 0x16}));
}

TEST(CertificateWalkTest, BuiltCertificatesAreWalkedAndAgree) {
  EXPECT_TRUE(expectWalkDecidesAsTree(h::CertParts().build()));
  EXPECT_TRUE(expectWalkDecidesAsTree(h::sampleCertificate()));
}

// Lists longer than the walk notes: 30 extensions, and the noted ones the
// first 24.
TEST(CertificateWalkTest, LongExtensionListAgrees) {
  Bytes list;
  for (int k = 0; k < 30; ++k) {
    const std::string id = "1.3.6.1.4.1." + std::to_string(1000 + k);
    h::append(list, h::extension(id.c_str(), k % 3 == 0, h::hex("05 00")));
  }
  h::CertParts parts;
  parts.extensions = h::extensionsField(list);
  const Bytes der = parts.build();
  EXPECT_TRUE(expectWalkDecidesAsTree(der));
  CertificateWalk walk;
  ASSERT_TRUE(walkCertificate(der.data(), static_cast<int32_t>(der.size()), &walk));
  EXPECT_EQ(walk.extensionCount, 30);
  EXPECT_FALSE(walk.notedExtensions.complete);
}

// Every truncation and every octet changed four ways: the walk vouches for
// each exactly when the tree decodes it.
void expectMutationsAgree(const Bytes& der) {
  int failures = 0;
  int vouched = 0;
  auto check = [&](const Bytes& input, const std::string& what) {
    const Bytes exact(input);
    CertificateWalk walk;
    const bool walked = walkCertificate(exact.data(), static_cast<int32_t>(exact.size()), &walk);
    if (walked) ++vouched;
    if (walked == treeDecodes(input) || failures >= 10) return;
    ++failures;
    ADD_FAILURE() << what << ": the walk " << (walked ? "vouches" : "refuses")
                  << ", the tree the other way\ninput " << test::toHex(input);
  };
  for (size_t n = 0; n < der.size(); ++n)
    check(Bytes(der.begin(), der.begin() + static_cast<std::ptrdiff_t>(n)),
          "truncated to " + std::to_string(n));
  struct Change {
    const char* name;
    std::function<uint8_t(uint8_t)> apply;
  };
  const Change changes[] = {{"low bit flipped", [](uint8_t o) { return o ^ 0x01; }},
                            {"top bit flipped", [](uint8_t o) { return o ^ 0x80; }},
                            {"all bits flipped", [](uint8_t o) { return o ^ 0xFF; }},
                            {"zeroed", [](uint8_t) { return uint8_t{0}; }}};
  for (const Change& change : changes) {
    for (size_t i = 0; i < der.size(); ++i) {
      Bytes m(der);
      m[i] = change.apply(m[i]);
      if (m[i] == der[i]) continue;
      check(m, std::string(change.name) + " at octet " + std::to_string(i));
    }
  }
  EXPECT_EQ(failures, 0);
  // Most single-octet changes inside contents leave a shape the walk follows.
  EXPECT_GT(vouched, 0);
}

TEST(CertificateWalkTest, MutationsOfTheSampleAgree) {
  const Bytes der = sampleCertificate();
  ASSERT_FALSE(der.empty());
  expectMutationsAgree(der);
}

TEST(CertificateWalkTest, MutationsOfABuiltCertificateAgree) {
  h::CertParts parts;
  // Unique identifiers and a multi-valued RDN give the mutations more shapes.
  parts.publicKeyInfo =
      h::cat({h::rsaPublicKeyInfo(64), h::hex("81 02 00 AA"), h::hex("82 02 00 BB")});
  parts.subject = h::tlv(0x30, h::set({h::attribute(h::kCountryName, h::printable("CN")),
                                       h::attribute(h::kCommonName, h::utf8("two"))}));
  parts.signatureValue = h::bitString(h::hex("00 3C 3C"));
  expectMutationsAgree(parts.build());
}

// The table. Each row is a certificate from CertParts with the component at
// issue written out in hex.

using Parts = h::CertParts;
using Part = Bytes Parts::*;

// CertParts with a short key and signature, so that a failing row prints
// a short input.
Parts smallParts() {
  Parts parts;
  parts.publicKeyInfo = h::rsaPublicKeyInfo(16);
  parts.signatureValue = h::bitString(h::hex("00 3C 3C"));
  return parts;
}

Bytes certificateWith(const std::function<void(Parts&)>& change) {
  Parts parts = smallParts();
  change(parts);
  return parts.build();
}

// A certificate with one component replaced.
Bytes with(Part part, const Bytes& value) {
  return certificateWith([&](Parts& p) { p.*part = value; });
}
Bytes with(Part part, const char* hex) { return with(part, h::hex(hex)); }

// Elements after the key info, where the unique identifiers go.
Bytes afterKeyInfo(const char* hex) {
  return certificateWith([&](Parts& p) {
    p.publicKeyInfo = h::cat({p.publicKeyInfo, h::hex(hex)});
  });
}

Bytes withSubject(std::initializer_list<Bytes> attributes) {
  return with(&Parts::subject, h::name(attributes));
}
Bytes commonName(const char* valueHex) { return h::attribute(h::kCommonName, h::hex(valueHex)); }

Bytes withKeyAlgorithm(const Bytes& algorithm) {
  return with(&Parts::publicKeyInfo,
              h::seq({algorithm, h::bitString(h::hex("00 04 11 22 33 44"))}));
}

// One extension, its SEQUENCE's contents in hex.
Bytes withExtension(const char* contentsHex) {
  return with(&Parts::extensions, h::extensionsField(h::tlv(0x30, h::hex(contentsHex))));
}

// The certificate SEQUENCE around a TBS given whole.
Bytes certificateAround(const Bytes& tbs) {
  const Parts parts = smallParts();
  return h::tlv(0x30, h::cat({tbs, parts.outerAlgorithm, parts.signatureValue}));
}

// The contents of the TBS from its parts, with extra appended.
Bytes tbsContents(const Parts& p, const Bytes& extra = {}) {
  return h::cat({p.version, p.serial, p.signature, p.issuer, p.validity, p.subject, p.publicKeyInfo,
                 p.extensions, extra});
}

// RSASSA-PSS parameters nested through the mask generation function's
// algorithm, level upon level, around a core of a few more levels, until
// the tree's nesting bound is reached. The same algorithm element sits at
// another depth in the certificate in each of its three places (the outer
// signature algorithm, the inner one, the key's), and the bound counts from
// the certificate: where it refuses one of them, the walk must not vouch
// for the certificate.
const char kPss[] = "1.2.840.113549.1.1.10";
const char kMgf1[] = "1.2.840.113549.1.1.8";
const char kSha256[] = "2.16.840.1.101.3.4.2.1";

Bytes nestedPssAlgorithm(int levels, const Bytes& core) {
  Bytes algorithm = core;
  for (int i = 0; i < levels; ++i)
    algorithm = h::algorithm(kPss, h::seq({h::explicitTag(1, h::algorithm(kMgf1, algorithm))}));
  return algorithm;
}

TEST(CertificateWalkTest, NestedParametersAgreeAtTheirDepthInTheCertificate) {
  // Cores one level apart or so, so that the sweep meets the bound at
  // every depth a place can add.
  const Bytes cores[] = {
      h::algorithm(kSha256),
      h::algorithm(kSha256, h::nullValue()),
      h::algorithm(kPss, h::seq({})),
      h::algorithm(kPss, h::seq({h::explicitTag(0, h::algorithm(kSha256))})),
      h::algorithm(kPss, h::seq({h::explicitTag(1, h::algorithm(kMgf1, h::algorithm(kSha256)))})),
  };
  const std::function<Bytes(const Bytes&)> places[] = {
      [](const Bytes& a) { return with(&Parts::outerAlgorithm, a); },
      [](const Bytes& a) { return with(&Parts::signature, a); },
      [](const Bytes& a) { return withKeyAlgorithm(a); },
  };
  for (size_t p = 0; p < 3; ++p) {
    bool vouched = false;
    bool refused = false;
    for (const Bytes& core : cores) {
      for (int levels = 8; levels <= 14; ++levels) {
        SCOPED_TRACE(testing::Message() << "place " << p << ", levels " << levels);
        const Bytes der = places[p](nestedPssAlgorithm(levels, core));
        vouched = expectWalkDecidesAsTree(der) || vouched;
        refused = !treeDecodes(der) || refused;
      }
    }
    // The sweep crosses the bound in every place.
    EXPECT_TRUE(vouched);
    EXPECT_TRUE(refused);
  }
}

// The element with its one-octet identifier written in two octets, the
// number in the second, as the tree reads it too.
Bytes longIdentifier(const Bytes& element) {
  Bytes out{static_cast<uint8_t>(element[0] | 0x1F), static_cast<uint8_t>(element[0] & 0x1F)};
  out.insert(out.end(), element.begin() + 1, element.end());
  return out;
}

// Length octets of a given count for a length that fits in fewer.
Bytes longLength(size_t count, size_t n) {
  Bytes out{static_cast<uint8_t>(0x80 | count)};
  for (size_t i = count; i-- > 0;) out.push_back(static_cast<uint8_t>(i < 4 ? n >> (8 * i) : 0));
  return out;
}

// A Name of n one-attribute RDNs, each value different.
Bytes nameOf(int n) {
  Bytes rdns;
  for (int i = 0; i < n; ++i)
    h::append(rdns, h::set({h::attribute(i % 2 ? h::kCommonName : h::kOrganizationName,
                                         h::utf8("attribute " + std::to_string(i)))}));
  return h::tlv(0x30, rdns);
}

// Two RDNs of twenty attributes each.
Bytes twoLongRdns() {
  Bytes first;
  Bytes second;
  for (int i = 0; i < 20; ++i) {
    h::append(first, h::attribute(h::kCommonName, h::utf8("a" + std::to_string(i))));
    h::append(second, h::attribute(h::kOrganizationName, h::printable("b" + std::to_string(i))));
  }
  return h::tlv(0x30, h::cat({h::tlv(0x31, first), h::tlv(0x31, second)}));
}

constexpr const char* kRsa = h::kRsaEncryption;
constexpr const char* kEcPublicKey = "1.2.840.10045.2.1";
constexpr const char* kPrime256v1 = "1.2.840.10045.3.1.7";
constexpr const char* kDsa = "1.2.840.10040.4.1";
constexpr const char* kRegToken = "1.3.6.1.5.5.7.5.1.1";
constexpr const char* kEmailAddress = "1.2.840.113549.1.9.1";

struct Row {
  const char* what;
  Bytes der;
  bool walkSaysYes;
  bool treeDecodes;
};

std::vector<Row> subtleShapes() {
  using h::cat;
  using h::hex;
  using h::tlv;
  const Parts base = smallParts();
  const Bytes certificate = h::contentsOf(base.build());
  const Bytes tbs = tbsContents(base);
  const Bytes issuer = h::contentsOf(base.issuer);
  const Bytes list = h::contentsOf(h::contentsOf(base.extensions));  // the two extensions
  const Bytes listElement = tlv(0x30, list);
  const Bytes dsaParameters = h::seq({h::integer("05"), h::integer("03"), h::integer("02")});
  const Bytes pss = h::algorithm(h::kRsassaPss, hex("30 00"));
  const Bytes pssWithout = h::algorithm(h::kRsassaPss);
  // SHA-256, MGF1 with SHA-256, a salt of 32 octets.
  const Bytes pssFull = h::algorithm(
      h::kRsassaPss,
      hex("30 34 A0 0F 30 0D 06 09 60 86 48 01 65 03 04 02 01 05 00"
          " A1 1C 30 1A 06 09 2A 86 48 86 F7 0D 01 01 08 30 0D 06 09 60 86 48 01 65 03 04 02 01 05 00"
          " A2 03 02 01 20"));
  const Bytes pssSaltNull = h::algorithm(h::kRsassaPss, hex("30 04 A2 02 05 00"));
  const Bytes pssUnknownHash = h::algorithm(h::kRsassaPss, hex("30 07 A0 05 30 03 06 01 00"));
  const Bytes pssLongInnerHeader = h::algorithm(h::kRsassaPss, hex("30 06 A2 04 02 81 01 20"));
  const Bytes pssLongLength = h::algorithm(h::kRsassaPss, hex("30 81 05 A2 03 02 01 20"));
  return {
      // Lengths of one to four octets, in the shortest form or not: the tree
      // reads them all.
      {"serial, length 81 02", with(&Parts::serial, "02 81 02 12 34"), true, true},
      {"serial, length 82 00 02", with(&Parts::serial, "02 82 00 02 12 34"), true, true},
      {"serial, length 83 00 00 02", with(&Parts::serial, "02 83 00 00 02 12 34"), true, true},
      {"serial, length 84 00 00 00 02", with(&Parts::serial, "02 84 00 00 00 02 12 34"), true,
       true},
      {"certificate, length 84", cat({{0x30}, longLength(4, certificate.size()), certificate}),
       true, true},
      {"TBS, length 83", certificateAround(cat({{0x30}, longLength(3, tbs.size()), tbs})), true,
       true},
      // The other header forms the tree reads, which the walk follows too:
      // longer length fields, 0x80 read as the length 0, identifiers of two
      // and three octets carrying a small number.
      {"serial, five length octets", with(&Parts::serial, "02 85 00 00 00 00 02 12 34"), true,
       true},
      {"certificate, length of six octets",
       cat({{0x30}, longLength(6, certificate.size()), certificate}), true, true},
      {"serial, length 80 read as empty", with(&Parts::serial, "02 80"), true, true},
      // An indefinite length's contents then follow the empty element.
      {"certificate, indefinite length", cat({hex("30 80"), certificate, hex("00 00")}), false,
       false},
      {"extension list, indefinite length",
       with(&Parts::extensions, h::explicitTag(3, cat({hex("30 80"), list, hex("00 00")}))), false,
       false},
      {"key parameters, NULL of length 80", withKeyAlgorithm(h::algorithm(kRsa, hex("05 80"))),
       true, true},
      {"serial, identifier 1F 02", with(&Parts::serial, "1F 02 02 12 34"), true, true},
      {"serial, identifier 1F 80 02", with(&Parts::serial, "1F 80 02 02 12 34"), true, true},
      {"certificate, identifier 3F 10", longIdentifier(base.build()), true, true},
      {"version wrapper, identifier BF 00", with(&Parts::version, longIdentifier(base.version)),
       true, true},
      {"extensions wrapper, identifier BF 03",
       with(&Parts::extensions, longIdentifier(base.extensions)), true, true},
      {"notBefore, identifier 1F 17",
       with(&Parts::validity, h::seq({longIdentifier(h::utcTime("261222120000Z")),
                                      h::utcTime("361219120000Z")})),
       true, true},
      {"attribute type, identifier 1F 06",
       withSubject({hex("30 09 1F 06 03 55 04 03 0C 01 61")}), true, true},
      {"attribute value, identifier 1F 0C", withSubject({commonName("1F 0C 01 61")}), true, true},
      {"criticality, identifier 1F 01",
       withExtension("06 03 55 1D 0F 1F 01 01 FF 04 04 03 02 05 A0"), true, true},
      {"extension value, identifier 1F 04", withExtension("06 03 55 1D 0F 1F 04 04 03 02 05 A0"),
       true, true},
      {"PSS salt length wrapper, identifier BF 02",
       certificateWith([&](Parts& p) {
         p.signature = p.outerAlgorithm =
             h::algorithm(h::kRsassaPss, hex("30 06 BF 02 03 02 01 20"));
       }),
       true, true},
      {"serial, identifier 1F 1F (number 31)", with(&Parts::serial, "1F 1F 01 00"), false, false},
      {"notBefore, identifier 3F 17 (constructed)",
       with(&Parts::validity, "30 13 3F 17 00 17 0D 33 36 31 32 31 39 31 32 30 30 30 30 5A"),
       false, false},
      {"serial, identifier cut after 1F", with(&Parts::serial, "1F"), false, false},
      {"issuer, length 81 for a short one",
       with(&Parts::issuer, cat({{0x30}, longLength(1, issuer.size()), issuer})), true, true},
      {"attribute value, length 82 00 03", withSubject({commonName("0C 82 00 03 61 62 63")}), true,
       true},
      {"public key, length 84",
       with(&Parts::publicKeyInfo,
            h::seq({h::algorithm(kRsa, h::nullValue()), hex("03 84 00 00 00 03 00 AB CD")})),
       true, true},
      {"extension value, length 83", withExtension("06 03 55 1D 0E 04 83 00 00 02 AB CD"), true,
       true},
      {"version wrapper, length 81 03", with(&Parts::version, "A0 81 03 02 01 02"), true, true},
      {"extensions wrapper, length 82",
       with(&Parts::extensions, cat({{0xA3}, longLength(2, listElement.size()), listElement})),
       true, true},
      {"extension list of 200-odd octets, 81 its shortest length",
       with(&Parts::extensions,
            h::extensionsField(h::extension(h::kSubjectKeyId, false, Bytes(200, 0x5A)))),
       true, true},

      // Version [0] EXPLICIT: the wrapper's length must be the inner
      // element's with its shortest header.
      {"version absent", with(&Parts::version, Bytes{}), true, true},
      {"version INTEGER, length 81 01", with(&Parts::version, "A0 04 02 81 01 02"), false, false},
      {"version INTEGER, length 82 00 01", with(&Parts::version, "A0 05 02 82 00 01 02"), false,
       false},
      {"version wrapper, an octet after the INTEGER", with(&Parts::version, "A0 04 02 01 02 00"),
       false, false},
      {"version in primitive [0]", with(&Parts::version, "80 01 02"), false, false},
      {"version INTEGER, identifier 1F 02", with(&Parts::version, "A0 04 1F 02 01 02"), false,
       false},

      // Extensions [3] EXPLICIT: the same rule for the list inside.
      {"extension list, length 81 for a short one",
       with(&Parts::extensions, h::explicitTag(3, cat({{0x30}, longLength(1, list.size()), list}))),
       false, false},
      {"extension list, length 82 for a short one",
       with(&Parts::extensions, h::explicitTag(3, cat({{0x30}, longLength(2, list.size()), list}))),
       false, false},
      {"extension list empty", with(&Parts::extensions, "A3 02 30 00"), true, true},
      {"extensions absent", with(&Parts::extensions, Bytes{}), true, true},
      {"extensions wrapper holding two lists", with(&Parts::extensions, "A3 04 30 00 30 00"), false,
       false},
      {"extensions in primitive [3]", with(&Parts::extensions, "83 02 30 00"), false, false},

      // issuerUniqueID [1] and subjectUniqueID [2] IMPLICIT BIT STRING, in
      // either form.
      {"issuerUniqueID primitive", afterKeyInfo("81 02 00 AA"), true, true},
      {"issuerUniqueID constructed", afterKeyInfo("A1 04 03 02 00 AA"), true, true},
      {"subjectUniqueID primitive", afterKeyInfo("82 02 00 BB"), true, true},
      {"subjectUniqueID constructed", afterKeyInfo("A2 04 03 02 00 BB"), true, true},
      {"both unique identifiers, empty", afterKeyInfo("81 00 82 00"), true, true},
      {"unique identifiers in the wrong order", afterKeyInfo("82 02 00 BB 81 02 00 AA"), false,
       false},
      {"issuerUniqueID twice", afterKeyInfo("81 01 00 81 01 00"), false, false},
      {"unique identifier after the extensions",
       with(&Parts::extensions, cat({base.extensions, hex("81 01 00")})), false, false},

      // Extension: critical is a BOOLEAN of one octet, any non-zero one TRUE.
      {"critical, length 2", withExtension("06 03 55 1D 0F 01 02 00 FF 04 04 03 02 05 A0"), false,
       false},
      {"critical, length 0", withExtension("06 03 55 1D 0F 01 00 04 04 03 02 05 A0"), false, false},
      {"critical 01 (TRUE, not DER)", withExtension("06 03 55 1D 0F 01 01 01 04 04 03 02 05 A0"),
       true, true},
      {"critical FALSE written out", withExtension("06 03 55 1D 0F 01 01 00 04 04 03 02 05 A0"),
       true, true},
      {"extension without a value", withExtension("06 03 55 1D 0F 01 01 FF"), false, false},
      {"extension, an element after the value", withExtension("06 03 55 1D 0F 04 00 05 00"), false,
       false},
      {"extension identifier not in the shortest form", withExtension("06 04 55 1D 80 0F 04 00"),
       true, true},
      {"extension identifier empty", withExtension("06 00 04 00"), false, false},
      {"extension value constructed", withExtension("06 03 55 1D 0F 24 02 04 00"), false, false},

      // Names.
      {"empty RDN in the issuer",
       with(&Parts::issuer,
            tlv(0x30, cat({h::set({h::attribute(h::kCountryName, hex("13 02 43 4E"))}),
                           hex("31 00"), h::set({commonName("0C 01 61")})}))),
       true, true},
      {"empty RDNSequence as the subject", with(&Parts::subject, "30 00"), true, true},
      {"multi-valued RDN",
       with(&Parts::subject, tlv(0x30, h::set({commonName("13 01 61"), commonName("0C 01 62")}))),
       true, true},
      {"the six DirectoryString alternatives",
       withSubject({commonName("14 03 61 62 63"), commonName("13 03 61 62 63"),
                    commonName("1C 08 00 00 00 61 00 00 4E 2D"),
                    commonName("0C 06 E7 BB B4 E5 B0 94"), commonName("1E 04 00 61 4E 2D"),
                    commonName("16 03 61 62 63")}),
       true, true},
      {"subject of 16 attributes, all noted", with(&Parts::subject, nameOf(16)), true, true},
      {"subject of 17 attributes, one past the noted ones", with(&Parts::subject, nameOf(17)), true,
       true},
      {"issuer of 40 attributes in two RDNs", with(&Parts::issuer, twoLongRdns()), true, true},
      {"empty UTF8String value", withSubject({commonName("0C 00")}), true, true},
      {"emailAddress as a PrintableString",
       withSubject({h::attribute(kEmailAddress, hex("13 01 61"))}), true, true},
      {"unknown attribute type", withSubject({h::attribute("1.2.3.4", hex("0C 01 61"))}), true,
       true},
      {"attribute value a constructed UTF8String",
       withSubject({commonName("2C 05 0C 03 61 62 63")}), false, false},
      {"attribute value a NumericString", withSubject({commonName("12 03 31 32 33")}), false,
       false},
      // Attributes of the certificate request's types, whose values are
      // no DirectoryString: each read in place as its own type.
      {"attribute of a certificate-request type (regToken)",
       withSubject({h::attribute(kRegToken, hex("0C 01 61"))}), true, true},
      {"regToken with the UTF8String's identifier in long form",
       withSubject({h::attribute(kRegToken, hex("1F 0C 01 61"))}), true, true},
      {"regToken a PrintableString", withSubject({h::attribute(kRegToken, hex("13 01 61"))}),
       false, false},
      {"regToken a constructed UTF8String",
       withSubject({h::attribute(kRegToken, hex("2C 03 0C 01 61"))}), false, false},
      {"regToken a UTF8String running past the attribute",
       withSubject({h::attribute(kRegToken, hex("0C 05 61"))}), false, false},
      {"regToken with two values",
       withSubject({h::attribute(kRegToken, hex("0C 01 61 0C 01 62"))}), false, false},
      {"authenticator and utf8Pairs",
       withSubject({h::attribute("1.3.6.1.5.5.7.5.1.2", hex("0C 00")),
                    h::attribute("1.3.6.1.5.5.7.5.2.1", hex("0C 02 61 3F"))}),
       true, true},
      {"protocolEncrKey, a key info",
       withSubject({h::attribute("1.3.6.1.5.5.7.5.1.6",
                                 h::seq({h::algorithm(kRsa, h::nullValue()), hex("03 02 00 AA")}))}),
       true, true},
      {"protocolEncrKey, a key info whose NULL has contents",
       withSubject({h::attribute("1.3.6.1.5.5.7.5.1.6",
                                 h::seq({h::algorithm(kRsa, hex("05 01 00")), hex("03 02 00 AA")}))}),
       false, false},
      {"protocolEncrKey, a key info without its key",
       withSubject({h::attribute("1.3.6.1.5.5.7.5.1.6", h::seq({h::algorithm(kRsa, h::nullValue())}))}),
       false, false},
      {"protocolEncrKey a UTF8String",
       withSubject({h::attribute("1.3.6.1.5.5.7.5.1.6", hex("0C 01 61"))}), false, false},
      {"pkiPublicationInfo",
       withSubject({h::attribute("1.3.6.1.5.5.7.5.1.3", hex("30 03 02 01 00"))}), true, true},
      {"pkiPublicationInfo of a location of no alternative",
       withSubject({h::attribute("1.3.6.1.5.5.7.5.1.3",
                                 hex("30 0C 02 01 01 30 07 30 05 02 01 00 89 00"))}),
       false, false},
      // Identifiers valid but longer than needed: the factories find them
      // by their arcs, as the tree's do.
      {"attribute type not in the shortest form",
       withSubject({hex("30 09 06 04 55 04 80 03 0C 01 61")}), true, true},
      {"attribute type of another type's table row, not in the shortest form",
       withSubject({hex("30 0F 06 0A 2B 06 01 05 05 07 05 01 80 01 0C 01 61")}), true, true},
      {"that type's value a PrintableString",
       withSubject({hex("30 0F 06 0A 2B 06 01 05 05 07 05 01 80 01 13 01 61")}), false, false},
      {"attribute type empty", withSubject({hex("30 05 06 00 0C 01 61")}), false, false},
      {"attribute without a value", withSubject({hex("30 05 06 03 55 04 03")}), false, false},
      {"attribute with two values", withSubject({hex("30 0B 06 03 55 04 03 0C 01 61 0C 01 62")}),
       false, false},
      {"RDN a SEQUENCE", with(&Parts::subject, "30 0C 30 0A 30 08 06 03 55 04 03 0C 01 61"), false,
       false},

      // Algorithm parameters, as the parameter factory takes them.
      {"RSA key, NULL", withKeyAlgorithm(h::algorithm(kRsa, hex("05 00"))), true, true},
      {"RSA key, no parameters", withKeyAlgorithm(h::algorithm(kRsa)), true, true},
      {"RSA key, NULL of length 1", withKeyAlgorithm(h::algorithm(kRsa, hex("05 01 00"))), false,
       false},
      {"RSA key, an OID", withKeyAlgorithm(h::algorithm(kRsa, h::oid(kPrime256v1))), false, false},
      {"RSA key, two NULLs", withKeyAlgorithm(h::algorithm(kRsa, hex("05 00 05 00"))), false,
       false},
      {"ecPublicKey, named curve",
       withKeyAlgorithm(h::algorithm(kEcPublicKey, h::oid(kPrime256v1))), true, true},
      {"ecPublicKey, a SEQUENCE",
       withKeyAlgorithm(h::algorithm(kEcPublicKey, hex("30 03 02 01 01"))), true, true},
      {"ecPublicKey, a context-tagged element",
       withKeyAlgorithm(h::algorithm(kEcPublicKey, hex("A0 00"))), true, true},
      {"ecPublicKey, a long-form identifier",
       withKeyAlgorithm(h::algorithm(kEcPublicKey, hex("1F 06 01 00"))), true, true},
      {"DSA key, no parameters", withKeyAlgorithm(h::algorithm(kDsa)), true, true},
      {"DSA key with parameters", withKeyAlgorithm(h::algorithm(kDsa, dsaParameters)), false,
       false},
      // Parameters of a type of their own: walked by their type's table, as
      // the tree decodes them.
      {"RSA-PSS signature with empty parameters",
       certificateWith([&](Parts& p) { p.signature = p.outerAlgorithm = pss; }), true, true},
      {"RSA-PSS signature with every parameter",
       certificateWith([&](Parts& p) { p.signature = p.outerAlgorithm = pssFull; }), true, true},
      {"RSA-PSS key with every parameter", withKeyAlgorithm(pssFull), true, true},
      {"RSA-PSS salt length a NULL",
       certificateWith([&](Parts& p) { p.signature = p.outerAlgorithm = pssSaltNull; }), false,
       false},
      {"RSA-PSS hash of an identifier the registry lacks",
       certificateWith([&](Parts& p) { p.signature = p.outerAlgorithm = pssUnknownHash; }), true,
       true},
      {"RSA-PSS salt length wrapped with a longer header than needed",
       certificateWith([&](Parts& p) { p.signature = p.outerAlgorithm = pssLongInnerHeader; }),
       false, false},
      {"RSA-PSS parameters with a length in long form",
       certificateWith([&](Parts& p) { p.signature = p.outerAlgorithm = pssLongLength; }), true,
       true},
      {"RSA-PSS parameters only in the outer algorithm",
       certificateWith([&](Parts& p) { p.outerAlgorithm = pssFull; }), true, true},
      {"RSA-PSS signature without parameters",
       certificateWith([&](Parts& p) { p.signature = p.outerAlgorithm = pssWithout; }), true, true},
      {"signature algorithm not in the shortest form",
       with(&Parts::outerAlgorithm, "30 0E 06 0A 2A 86 48 86 F7 0D 01 01 80 0B 05 00"), true,
       true},
      {"signature algorithm not in the shortest form, a NULL of one octet",
       with(&Parts::outerAlgorithm, "30 0F 06 0A 2A 86 48 86 F7 0D 01 01 80 0B 05 01 00"), false,
       false},
      {"RSA-PSS not in the shortest form, a salt length",
       certificateWith([&](Parts& p) {
         p.signature = p.outerAlgorithm =
             hex("30 13 06 0A 2A 86 48 86 F7 0D 01 01 80 0A 30 05 A2 03 02 01 20");
       }),
       true, true},
      {"RSA-PSS not in the shortest form, salt length a NULL",
       with(&Parts::outerAlgorithm, "30 12 06 0A 2A 86 48 86 F7 0D 01 01 80 0A 30 04 A2 02 05 00"),
       false, false},
      {"key algorithm identifier empty", withKeyAlgorithm(hex("30 02 06 00")), false, false},

      // Validity.
      {"GeneralizedTime in both",
       with(&Parts::validity, h::seq({tlv(0x18, h::bytes("20261222120000Z")),
                                      tlv(0x18, h::bytes("20361219120000Z"))})),
       true, true},
      {"time text checked by neither", with(&Parts::validity, "30 07 17 03 41 42 43 18 00"), true,
       true},
      {"time an OCTET STRING", with(&Parts::validity, "30 05 04 01 00 18 00"), false, false},
      {"time constructed", with(&Parts::validity, "30 06 37 02 04 00 18 00"), false, false},
      {"validity with one time", with(&Parts::validity, "30 02 18 00"), false, false},

      // Contents the tree takes as they stand.
      {"serial empty", with(&Parts::serial, "02 00"), true, true},
      {"public key empty",
       with(&Parts::publicKeyInfo, h::seq({h::algorithm(kRsa, h::nullValue()), hex("03 00")})),
       true, true},

      // Octets after an element.
      {"octets after the certificate", cat({base.build(), hex("00 00 FF 30 00")}), true, true},
      {"octets in the TBS after the extensions",
       certificateAround(tlv(0x30, tbsContents(base, hex("05 00")))), false, false},
      {"octets in the certificate after the signature", tlv(0x30, cat({certificate, hex("00")})),
       false, false},
      {"octets in the validity", with(&Parts::validity, "30 06 18 00 18 00 05 00"), false, false},
      {"octets in the key info",
       with(&Parts::publicKeyInfo,
            h::seq({h::algorithm(kRsa, h::nullValue()), hex("03 02 00 AA 05 00")})),
       false, false},
      {"signature value missing", tlv(0x30, cat({base.tbs(), base.outerAlgorithm})), false, false},
  };
}

// The walk reads TBSCertificate by the tree's own component table, so the
// two cannot part; the shapes pin the rules the walk takes from the types.
TEST(CertificateWalkTest, SubtleShapes) {
  for (const Row& row : subtleShapes()) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(treeDecodes(row.der), row.treeDecodes) << test::toHex(row.der);
    EXPECT_EQ(expectWalkDecidesAsTree(row.der), row.walkSaysYes) << test::toHex(row.der);
  }
}

// Why the walk refuses: one row per kind.
TEST(CertificateWalkTest, RefusalKinds) {
  using h::hex;
  const struct {
    const char* what;
    Bytes der;
    WalkRefusal refusal;
  } rows[] = {
      {"sample", sampleCertificate(), WalkRefusal::kNone},
      {"attribute of a certificate-request structure (pkiPublicationInfo)",
       withSubject({h::attribute("1.3.6.1.5.5.7.5.1.3", hex("30 03 02 01 00"))}),
       WalkRefusal::kNone},
      {"pkiPublicationInfo of a location of no alternative",
       withSubject({h::attribute("1.3.6.1.5.5.7.5.1.3",
                                 hex("30 0C 02 01 01 30 07 30 05 02 01 00 89 00"))}),
       WalkRefusal::kMalformed},
      {"attribute type empty", withSubject({hex("30 05 06 00 0C 01 61")}),
       WalkRefusal::kMalformed},
      {"critical, length 2", withExtension("06 03 55 1D 0F 01 02 00 FF 04 04 03 02 05 A0"),
       WalkRefusal::kMalformed},
      {"RSA key, NULL of length 1", withKeyAlgorithm(h::algorithm(kRsa, hex("05 01 00"))),
       WalkRefusal::kMalformed},
      {"version INTEGER, length 81 01", with(&Parts::version, "A0 04 02 81 01 02"),
       WalkRefusal::kMalformed},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    CertificateWalk walk;
    const bool vouched =
        walkCertificate(row.der.data(), static_cast<int32_t>(row.der.size()), &walk);
    EXPECT_EQ(vouched, row.refusal == WalkRefusal::kNone);
    EXPECT_EQ(walkRefusalText(walk.refusal), std::string(walkRefusalText(row.refusal)));
  }
}

}  // namespace
}  // namespace velt
