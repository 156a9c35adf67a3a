// The deviations of the inspection: each kind found at its component path
// and the byte offset of its element, inside the certificate and inside an
// extension's value; the cap on one code; times beyond the four-digit years
// and RSASSA-PSS parameters that do not read written as the contract says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "inspect/certificate_json.h"
#include "inspect/deviations.h"
#include "inspect/inspector.h"
#include "inspect/value_text.h"
#include "support/certificate_builder.h"

namespace velt::inspect {
namespace {

namespace der = velt::test::der;
using der::Bytes;
using der::CertificateParts;
using der::hex;

// A failed inspection is reported with its error path and code, yet the caller runs on with
// whatever out holds: gtest's ASSERT macros return without a value, so a function that returns a
// Certificate has to use EXPECT.
Certificate inspected(const Bytes& input) {
  Certificate out;
  DecodeError error;
  EXPECT_EQ(inspectCertificate(input.data(), input.size(), out, &error), 0)
      << error.path << " " << error.code;
  return out;
}

// Where needle first stands in haystack, -1 when nowhere.
int64_t find(const Bytes& haystack, const Bytes& needle) {
  // The first match wins, so a searched element has to be distinctive: octets that also occur
  // earlier in the certificate would give the wrong expected offset.
  const auto at = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end());
  return at == haystack.end() ? -1 : at - haystack.begin();
}

// The extension holds a single general name, so a deviation in that name is expected under
// extensions[0].extnValue[0].
Bytes sanWith(const Bytes& generalName) {
  return der::extensions({der::extension("2.5.29.17", {}, der::seq({generalName}))});
}

// One row of the table below: change edits freshly made default parts, and the certificate built
// from them must yield a deviation with this code, path and offset.
struct Case {
  const char* label;
  std::function<void(CertificateParts&)> change;
  const char* code;
  const char* path;
  Bytes element;  // where the element the deviation names stands (found in the input)
  int64_t skip = 0;  // octets of element before it
};

TEST(Deviations, EachKindAtItsPathAndOffset) {
  // Length 2 fits the short form, where DER requires 02 02 01 A2; here the extra octet 81
  // announces one length octet.
  const Bytes longSerial = hex("02 81 02 01 A2");
  // FALSE is the DEFAULT of critical, and DER leaves out a component that equals its default.
  const Bytes falseCritical = hex("01 01 00");
  // The contents are 64 E9 76 2E; E9 lies above 7F, the last code an IA5String can hold.
  const Bytes wideDns = hex("82 04 64 E9 76 2E");
  // Ten digits end at the minutes; DER wants twelve, with the seconds, before the Z.
  const Bytes shortTime = der::utcTime("2401010000Z");
  const Bytes star = der::tlv(0x13, der::bytes("*.example"));
  // BER takes any nonzero octet as TRUE, but DER allows FF alone.
  const Bytes trueAsOne = hex("01 01 01");
  // 7F has its top bit clear, so 02 01 7F already encodes 127 and the 00 is redundant. Before an
  // octet such as A2 the 00 would be needed to keep the number positive.
  const Bytes leadingZero = hex("02 02 00 7F");
  // The 05 declares five unused bits. A1 is 1010 0001, so its last unused bit is set where DER
  // wants zeros; A0 in the other cases has the same used bits and clear padding.
  const Bytes paddedBits = hex("03 02 05 A1");
  const Bytes uniqueId = hex("81 02 00 AA");
  // DER sorts a SET OF by the encodings of its elements. This one starts 30 08 and the countryName
  // attribute placed before it starts 30 09, so the second octet already decides that this one
  // belongs first.
  const Bytes outOfOrder = der::seq({der::oid("2.5.4.3"), der::tlv(0x13, der::bytes("a"))});
  // Elements of lists the inspection reads one at a time: a list nested in
  // the value's second component, and the value's own list.
  const Bytes paddedAsId = hex("02 02 00 71");
  const Bytes longCapability = hex("30 81 03 06 01 2A");
  // The minimum of a GeneralSubtree has DEFAULT 0, so writing the 0 out is a deviation even though
  // the INTEGER itself is well encoded.
  const Bytes zeroMinimum = hex("80 01 00");
  const Case cases[] = {
      {"long-form length", [&](CertificateParts& p) { p.serialNumber = longSerial; },
       "ber-length", "tbsCertificate.serialNumber", longSerial},
      {"critical FALSE",
       [&](CertificateParts& p) {
         p.extensions = der::extensions({der::extension("2.5.29.15", falseCritical, hex("03 02 05 A0"))});
       },
       "default-encoded", "tbsCertificate.extensions[0].critical", falseCritical},
      {"dNSName of octet 0xe9", [&](CertificateParts& p) { p.extensions = sanWith(wideDns); },
       "ia5-non-ascii", "tbsCertificate.extensions[0].extnValue[0].dNSName", wideDns},
      {"UTCTime without seconds",
       [&](CertificateParts& p) { p.validity = der::seq({shortTime, der::utcTime("341231235959Z")}); },
       "time-format", "tbsCertificate.validity.notBefore.utcTime", shortTime},
      {"PrintableString with '*'",
       [&](CertificateParts& p) { p.subject = der::name({der::rdn({{"2.5.4.3", star}})}); },
       "printable-charset", "tbsCertificate.subject.rdnSequence[0][0].value.printableString", star},
      {"BOOLEAN TRUE as 01",
       [&](CertificateParts& p) {
         p.extensions = der::extensions({der::extension("2.5.29.15", trueAsOne, hex("03 02 05 A0"))});
       },
       "boolean-encoding", "tbsCertificate.extensions[0].critical",
       der::cat({der::oid("2.5.29.15"), trueAsOne}), 5},
      {"INTEGER with a leading zero", [&](CertificateParts& p) { p.serialNumber = leadingZero; },
       "non-minimal-integer", "tbsCertificate.serialNumber", leadingZero},
      {"keyUsage with unused bits set",
       [&](CertificateParts& p) {
         p.extensions = der::extensions({der::extension("2.5.29.15", {}, paddedBits)});
       },
       "bit-string-padding", "tbsCertificate.extensions[0].extnValue", paddedBits},
      {"unique identifier in version 1",
       [&](CertificateParts& p) {
         // Without the version field the certificate counts as version 1. The extensions go too,
         // since they need version 3 and would be a mismatch of their own beside the identifier.
         p.version.clear();
         p.extensions.clear();
         p.issuerUniqueID = uniqueId;
       },
       "version-mismatch", "tbsCertificate.issuerUniqueID", uniqueId},
      {"SET OF out of order",
       [&](CertificateParts& p) {
         p.subject = der::name({der::set({der::seq({der::oid("2.5.4.6"), der::tlv(0x13, der::bytes("CN"))}),
                                          outOfOrder})});
       },
       "set-order", "tbsCertificate.subject.rdnSequence[0][1]", outOfOrder},
      {"ASId with a leading zero in rdi",
       [&](CertificateParts& p) {
         // The first component, [0], holds NULL, and the padded 113 is the second entry of the
         // list in [1]. The expected path thus has to name rdi and index 1.
         p.extensions = der::extensions({der::extension(
             "1.3.6.1.5.5.7.1.8", {},
             der::seq({der::tlv(0xA0, der::tlv(0x05, {})),
                       der::tlv(0xA1, der::seq({hex("02 01 05"), paddedAsId}))}))});
       },
       "non-minimal-integer", "tbsCertificate.extensions[0].extnValue.rdi.asIdsOrRanges[1].id",
       paddedAsId},
      {"excluded subtree with its minimum 0",
       [&](CertificateParts& p) {
         p.extensions = der::extensions({der::extension(
             "2.5.29.30", {},
             der::seq({der::tlv(0xA1, der::seq({der::tlv(0x82, der::bytes("a.test")), zeroMinimum}))}))});
       },
       "default-encoded", "tbsCertificate.extensions[0].extnValue.excludedSubtrees[0].minimum",
       zeroMinimum},
      {"SMIMECapability with a long-form length",
       [&](CertificateParts& p) {
         // The first capability is the same element with a short length, so the index [1] shows
         // that the deviation is tied to the right list entry.
         p.extensions = der::extensions(
             {der::extension("1.2.840.113549.1.9.15", {}, der::seq({hex("30 03 06 01 2A"), longCapability}))});
       },
       "ber-length", "tbsCertificate.extensions[0].extnValue[1]", longCapability},
  };
  for (const Case& c : cases) {
    CertificateParts parts;
    c.change(parts);
    const Bytes input = parts.build();
    const Certificate certificate = inspected(input);
    // Only the first deviation with the expected code is compared; a change may cause others
    // without failing the case.
    const auto found = std::find_if(certificate.deviations.begin(), certificate.deviations.end(),
                                    [&](const Deviation& d) { return d.code == c.code; });
    // This has to be an ASSERT, because the lines below dereference found.
    ASSERT_NE(found, certificate.deviations.end()) << c.label;
    EXPECT_EQ(found->path, c.path) << c.label;
    EXPECT_EQ(found->offset, find(input, c.element) + c.skip) << c.label;
    EXPECT_FALSE(found->message.empty()) << c.label;
  }
}

// The baseline for the other tests: default parts give no deviation, so what they find comes from
// their own changes.
TEST(Deviations, NoneInDer) {
  EXPECT_TRUE(inspected(CertificateParts().build()).deviations.empty());
}

TEST(Deviations, CertificateLevelKinds) {
  CertificateParts parts;
  // Two keyUsage extensions, and two octets after the certificate.
  parts.extensions = der::extensions({der::extension("2.5.29.15", {}, hex("03 02 05 A0")),
                                      der::extension("2.5.29.15", {}, hex("03 02 05 A0"))});
  Bytes input = parts.build();
  const size_t size = input.size();
  // These octets lie outside the outer SEQUENCE, whose length is already fixed, and the inspection
  // must still succeed.
  input.push_back(0);
  input.push_back(0);
  const Certificate c = inspected(input);
  std::vector<std::string> seen;
  for (const Deviation& d : c.deviations) seen.push_back(std::string(d.code) + " " + d.path);
  // The later of the two equal extensions is the one named. Trailing data belongs to no component,
  // so its path is empty and the joined text ends in a space.
  EXPECT_EQ(seen, (std::vector<std::string>{"duplicate-extension tbsCertificate.extensions[1]",
                                             "trailing-data "}));
  EXPECT_EQ(c.deviations.back().offset, static_cast<int64_t>(size));
}

TEST(Deviations, OneCodeIsListedUpToTheCapAndCounted) {
  // A name of a hundred attributes, each value's length in long form.
  Bytes rdns;
  for (int i = 0; i < 100; ++i)
    der::append(rdns, der::set({der::seq({der::oid("2.5.4.3"), hex("13 81 01 61")})}));
  CertificateParts parts;
  parts.subject = der::tlv(0x30, rdns);
  const Certificate c = inspected(parts.build());
  ASSERT_EQ(c.deviations.size(), kDeviationsListedPerCode);
  // Entries before the last carry no count; the last one listed for the code holds the number left
  // out. With a cap of 32, as the index [31] below implies, that is 100 - 32 = 68.
  for (size_t i = 0; i + 1 < c.deviations.size(); ++i) EXPECT_EQ(c.deviations[i].more, 0u);
  EXPECT_EQ(c.deviations.back().more, 100 - kDeviationsListedPerCode);
  EXPECT_EQ(c.deviations.back().path, "tbsCertificate.subject.rdnSequence[31][0].value.printableString");
}

TEST(Deviations, ALongSetOutOfOrderIsCountedWhole) {
  // One RDN of 20000 attributes whose values fall: each after the first
  // sorts before the one it follows.
  constexpr int kAttributes = 20000;
  Bytes attributes;
  for (int i = kAttributes; i-- > 0;) {
    char digits[8];
    // Padding to five digits keeps the encodings equally long, so the digits alone decide the
    // order: 19999 comes first and 00000 last.
    std::snprintf(digits, sizeof digits, "%05d", i);
    const Bytes value = der::bytes(digits);
    der::append(attributes, der::seq({der::oid("2.5.4.3"), der::tlv(0x13, value)}));
  }
  CertificateParts parts;
  parts.subject = der::seq({der::tlv(0x31, attributes)});
  const Certificate c = inspected(parts.build());
  ASSERT_EQ(c.deviations.size(), kDeviationsListedPerCode);
  EXPECT_EQ(c.deviations.back().code, "set-order");
  // The first attribute has no predecessor, so 19999 of the 20000 are out of order; those beyond
  // the listed ones must all be in the count.
  EXPECT_EQ(c.deviations.back().more, kAttributes - 1 - kDeviationsListedPerCode);
}

// writeCertificateMembers is called between beginObject and endObject so that its members form a
// complete document to search.
std::string json(const Certificate& c) {
  JsonWriter writer;
  writer.beginObject();
  writeCertificateMembers(writer, c, nullptr);
  writer.endObject();
  return writer.text();
}

TEST(Deviations, TimesBeyondTheFourDigitYearsAreNull) {
  // The local times have four-digit years, but the offsets carry them out in UTC: the first
  // becomes 10000-01-01 23:58:59, the second falls on the last day before year 0.
  for (const char* text : {"99991231235959-2359", "00000101000000+2359"}) {
    CertificateParts parts;
    parts.validity = der::seq({der::generalizedTime(text), der::generalizedTime(text)});
    const Certificate c = inspected(parts.build());
    EXPECT_FALSE(timeInContract(c.notBefore)) << text;
    const std::string document = json(c);
    EXPECT_NE(document.find("\"validity\":{\"notBefore\":null,\"notAfter\":null}"), std::string::npos)
        << document;
    const auto range = std::count_if(c.deviations.begin(), c.deviations.end(),
                                     [](const Deviation& d) { return d.code == "time-range"; });
    // One for notBefore and one for notAfter, as both hold the same text.
    EXPECT_EQ(range, 2) << text;
  }
  // 9999-12-31 23:59:59.999 UTC is the last millisecond accepted; the next one starts year 10000.
  EXPECT_TRUE(millisecondsInContract(253402300799999));
  EXPECT_FALSE(millisecondsInContract(253402300800000));
}

TEST(Deviations, PssMaskParametersThatAreNoAlgorithmAreGivenAsOctets) {
  const Bytes sha256 = der::algorithm("2.16.840.1.101.3.4.2.1");
  // The OID is MGF1, whose parameters should be the AlgorithmIdentifier of a hash. The first
  // variant gives an INTEGER instead, the second gives none.
  for (const Bytes& mgf : {der::algorithm("1.2.840.113549.1.1.8", hex("02 01 05")),
                           der::algorithm("1.2.840.113549.1.1.8")}) {
    const Bytes params = der::seq({der::explicitTag(0, sha256), der::explicitTag(1, mgf)});
    CertificateParts parts;
    parts.signature = parts.outerAlgorithm = der::algorithm("1.2.840.113549.1.1.10", params);
    const Certificate c = inspected(parts.build());
    ASSERT_TRUE(std::holds_alternative<RawParameters>(c.signatureAlgorithm.parameters));
    // The whole parameters are kept octet for octet, including the hash algorithm in [0] that
    // could be read.
    EXPECT_EQ(std::get<RawParameters>(c.signatureAlgorithm.parameters).der, params);
    const auto found = std::find_if(c.deviations.begin(), c.deviations.end(), [](const Deviation& d) {
      return d.code == "unreadable-parameters";
    });
    ASSERT_NE(found, c.deviations.end());
    EXPECT_EQ(found->path, "algorithm.parameters.maskGenAlgorithm");
    EXPECT_EQ(json(c).find("\"oid\":\"\""), std::string::npos);
  }
}

TEST(Deviations, SctTimestampsBeyondTheYear9999AreNull) {
  // A list of one timestamp of 253402300800000 ms: 10000-01-01.
  Bytes body = {0x00};
  body.insert(body.end(), 32, 0xAB);
  // The timestamp is eight octets, most significant first, after the version octet and the
  // 32-octet log id.
  for (int shift = 56; shift >= 0; shift -= 8)
    body.push_back(static_cast<uint8_t>(uint64_t{253402300800000} >> shift));
  der::append(body, hex("00 00 04 03 00 02 30 00"));
  // Both lengths are two octets. The body has 1 + 32 + 8 + 8 = 49 octets, so the inner length is
  // 49 and the outer 51, counting the inner length field; each fits the low octet.
  Bytes list = {0x00, static_cast<uint8_t>(body.size() + 2), 0x00, static_cast<uint8_t>(body.size())};
  der::append(list, body);
  CertificateParts parts;
  parts.extensions =
      der::extensions({der::extension("1.3.6.1.4.1.11129.2.4.2", {}, der::octets(list))});
  const Certificate c = inspected(parts.build());
  ASSERT_FALSE(c.extensions[0].error) << *c.extensions[0].error;
  EXPECT_NE(json(c).find("\"timestamp\":null"), std::string::npos) << json(c);
  ASSERT_EQ(c.deviations.size(), 1u);
  EXPECT_EQ(c.deviations[0].code, "time-range");
  // The path stops at the extension's value and does not lead to the timestamp within the list.
  EXPECT_EQ(c.deviations[0].path, "tbsCertificate.extensions[0].extnValue");
}

// Every octet of a certificate with deviations changed in turn: whatever
// the inspection reads, its walk stays inside the input and names places
// inside it.
TEST(Deviations, WalkOfMutatedCertificatesStaysInside) {
  CertificateParts parts;
  // Two deviations in one element: a long-form length, and a 00 that the following 01 does not
  // need.
  parts.serialNumber = hex("02 81 03 00 01 A2");
  parts.subject = der::name({der::set({der::seq({der::oid("2.5.4.3"), der::tlv(0x13, der::bytes("b"))}),
                                       der::seq({der::oid("2.5.4.3"), der::tlv(0x13, der::bytes("a*"))})})});
  parts.extensions = der::extensions(
      {der::extension("2.5.29.15", hex("01 01 00"), hex("03 02 05 A1")),
       der::extension("2.5.29.17", {}, der::seq({hex("82 81 02 E9 E9"), hex("A2 03 04 01 61")}))});
  const Bytes original = parts.build();
  size_t parsed = 0;
  for (size_t i = 0; i < original.size(); ++i) {
    // As a length octet, 80 means the indefinite form and FF is reserved, while flipping the
    // lowest bit gives a near miss such as a length off by one.
    for (uint8_t value : {uint8_t{0x00}, uint8_t{0x80}, uint8_t{0xFF}, uint8_t(original[i] ^ 0x01)}) {
      Bytes input = original;
      input[i] = value;
      Certificate out;
      // A refusal is a valid outcome for a damaged certificate; only accepted inputs have
      // deviations to check.
      if (inspectCertificate(input.data(), input.size(), out, nullptr) != 0) continue;
      ++parsed;
      for (const Deviation& d : out.deviations) {
        EXPECT_GE(d.offset, -1) << i;
        EXPECT_LE(d.offset, static_cast<int64_t>(input.size())) << i;
      }
    }
  }
  // Four inputs are tried per octet, and more than a quarter of them must be accepted. Otherwise
  // the loop could pass with hardly any offsets checked.
  EXPECT_GT(parsed, original.size());
}

}  // namespace
}  // namespace velt::inspect
