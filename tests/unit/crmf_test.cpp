// Tests of the certificate request message types: the request and its
// template with explicit wrappers, the publication and archive controls, the
// encrypted value, the attribute value factory rows that create them, a
// byte-exact round trip, the rendering of a whole request, and requests
// nested through their own names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/asn1_errors.h"
#include "support/asn1_hex.h"
#include "support/der.h"
#include "support/hex.h"
#include "types/crmf/cert_request.h"
#include "types/crmf/pki_archive_options.h"
#include "types/crmf/pki_publication_info.h"
#include "types/x509/general_name.h"

namespace velt {
namespace {

using test::cat;
using test::decodeHex;
using test::encodeHex;
using test::rendered;
using test::tlv;

// These five identifiers are whole elements, tag and length included, so cat can put them straight
// in front of a value. The first content octet packs two arcs: 2B is 43 = 1 * 40 + 3, so kRegToken
// reads 1-3-6-1-5-5-7-5-1-1, as the golden rendering prints it.
const std::string kRegToken = "06 09 2B 06 01 05 05 07 05 01 01";
const std::string kPublicationInfo = "06 09 2B 06 01 05 05 07 05 01 03";
const std::string kArchiveOptions = "06 09 2B 06 01 05 05 07 05 01 04";
const std::string kOldCertId = "06 09 2B 06 01 05 05 07 05 01 05";
const std::string kCertReq = "06 09 2B 06 01 05 05 07 05 02 02";
const std::string kRsaNull = tlv(0x30, "06 09 2A 86 48 86 F7 0D 01 01 01 05 00");
const std::string kSha1Rsa = tlv(0x30, "06 09 2A 86 48 86 F7 0D 01 01 05 05 00");

// A name of one attribute.
std::string nameOf(const std::string& type, const std::string& value) {
  // Built from the inside out: the type and value pair, the SET around it, then the SEQUENCE of
  // those sets. For kNameCN the pair has 5 + 4 = 9 octets, so the layers are 30 09, 31 0B and 30
  // 0D, 15 octets in all.
  return tlv(0x30, tlv(0x31, tlv(0x30, cat({type, value}))));
}
// CN is the value here, not the attribute: 55 04 06 is 2-5-4-6, the country, and 43 4E spells
// "CN". The subject names below use 2-5-4-3 instead.
const std::string kNameCN = nameOf("06 03 55 04 06", "13 02 43 4E");

// Indexes of the present components of a SEQUENCE.
std::vector<size_t> presentComponents(const Asn1Sequence& sequence) {
  std::vector<size_t> present;
  // An index is a position in the component list, not a tag number. The two agree for
  // CertTemplate, but the untagged value of EncryptedValue is simply number 5, after its five
  // tagged components.
  for (size_t i = 0; i < sequence.componentCount(); ++i)
    if (sequence.component(i)->isPresent()) present.push_back(i);
  return present;
}

// A row of a SEQUENCE with optional components: the status of decoding
// and, when it decodes, the components present.
struct PresenceRow {
  const char* name;
  std::string hex;
  int32_t status;
  // Read only when status is 0, so failing rows leave it empty whatever was decoded before the
  // failure.
  std::vector<size_t> present;
};

// Each row decoded into a fresh T; one that decodes re-encodes to its octets.
template <typename T, size_t N>
void checkPresenceRows(const PresenceRow (&rows)[N]) {
  for (const PresenceRow& row : rows) {
    SCOPED_TRACE(row.name);
    T value;
    // A fatal failure returns from this helper alone: the rows after it are skipped, but the
    // calling test carries on.
    ASSERT_EQ(decodeHex(value, row.hex), row.status);
    if (row.status != 0) continue;
    EXPECT_EQ(presentComponents(value), row.present);
    // The row passes through octets and back, so its spacing need not match what encodeHex writes.
    EXPECT_EQ(encodeHex(value), test::toHex(test::fromHex(row.hex)));
  }
}

TEST(CertRequestTest, FreshValuesStartAbsent) {
  CertRequest request;
  EXPECT_FALSE(request.controls.isPresent());
  EXPECT_TRUE(presentComponents(request.certTemplate).empty());
  for (size_t i = 0; i < request.certTemplate.componentCount(); ++i) {
    SCOPED_TRACE(i);
    // Each template component is wrapped in [i].
    EXPECT_TRUE(request.certTemplate.component(i)->isExplicit());
    // outerTag is the wrapper's tag; the component keeps its own universal tag inside it.
    EXPECT_EQ(request.certTemplate.component(i)->outerTag().number, static_cast<int32_t>(i));
  }
  PKIArchiveOptions options;
  EXPECT_EQ(options.inner(), nullptr);
  EncryptedKey key;
  EXPECT_EQ(key.inner(), nullptr);
}

TEST(CertRequestTest, TemplateRows) {
  // Every component is optional, so an element that matches none of them is skipped by all and
  // left over at the end, which gives kMalformed. That is how 81 01 05 fails: it is the bare [1],
  // not the constructed wrapper A1. Out of order fails alike: once A1 is taken, the list has moved
  // past component 0 and A0 finds no place.
  const PresenceRow rows[] = {
      {"empty", "30 00", 0, {}},
      {"serial number wrapped", "30 05 A1 03 02 01 05", 0, {1}},
      {"serial number retagged", "30 03 81 01 05", kMalformed, {}},
      {"issuer with no names", "30 04 A3 02 30 00", 0, {3}},
      {"issuer retagged", "30 02 83 00", kMalformed, {}},
      {"version and extensions", "30 09 A0 03 02 01 02 A9 02 30 00", 0, {0, 9}},
      {"out of order", "30 0A A1 03 02 01 05 A0 03 02 01 01", kMalformed, {}},
      {"wrapper longer than its element", "30 06 A1 04 02 01 05 00", kMalformed, {}},
      {"wrapper shorter than its element", "30 05 A1 03 02 02 05", kMalformed, {}},
      {"unique identifiers", "30 0C A7 04 03 02 00 01 A8 04 03 02 00 02", 0, {7, 8}},
      {"validity with no times", "30 04 A4 02 30 00", 0, {4}},
  };
  checkPresenceRows<CertTemplate>(rows);
  CertTemplate tmpl;
  ASSERT_EQ(decodeHex(tmpl, "30 05 A1 03 02 01 05"), 0);
  EXPECT_EQ(tmpl.serialNumber.toInt(), 5);
  // An issuer with an empty rdnSequence still counts as present: the wrapper A3 is there, and the
  // SEQUENCE in it holds nothing.
  ASSERT_EQ(decodeHex(tmpl, "30 04 A3 02 30 00"), 0);
  EXPECT_EQ(tmpl.issuer.rdnSequence.count(), 0u);
}

TEST(CertRequestTest, RequestRows) {
  CertRequest request;
  // The shortest request: id 1 and a template with no components. The template itself is required,
  // so its 30 00 must be there even when it is empty.
  ASSERT_EQ(decodeHex(request, "30 05 02 01 01 30 00"), 0);
  EXPECT_EQ(request.certReqId.toInt(), 1);
  EXPECT_TRUE(presentComponents(request.certTemplate).empty());
  EXPECT_FALSE(request.controls.isPresent());

  const std::string control = tlv(0x30, cat({kRegToken, "0C 03 74 6F 6B"}));
  // The inner tlv makes the list of controls, the outer one the request. The second SEQUENCE after
  // the id is taken as the controls because the template has already used the first.
  ASSERT_EQ(decodeHex(request, tlv(0x30, cat({"02 01 02 30 00", tlv(0x30, control)}))), 0);
  ASSERT_TRUE(request.controls.isPresent());
  ASSERT_EQ(request.controls.count(), 1u);
  // The cast checks the type that the factory chose for the token identifier; a generic value
  // holding the same octets would not pass.
  EXPECT_NE(dynamic_cast<Asn1UTF8String*>(request.controls.at(0)->value()), nullptr);

  EXPECT_EQ(decodeHex(request, "30 03 02 01 01"), kMalformed);              // no template
  // The NULL does not fit the optional controls, so they stay absent and its two octets are left
  // over.
  EXPECT_EQ(decodeHex(request, "30 07 02 01 01 30 00 05 00"), kMalformed);  // stray element
}

TEST(CertRequestTest, OptionalValidityRows) {
  // The two time forms differ in tag and length: 18 with a four-digit year and 15 characters, 17
  // with a two-digit year and 13. Between them the rows put both forms in both fields.
  const std::string generalized = "18 0F 32 30 32 35 30 31 30 31 30 30 30 30 30 30 5A";
  const std::string utc = "17 0D 33 30 31 32 33 31 32 33 35 39 35 39 5A";
  const PresenceRow rows[] = {
      {"no times", "30 00", 0, {}},
      {"not before only", tlv(0x30, tlv(0xA0, generalized)), 0, {0}},
      {"not after only", tlv(0x30, tlv(0xA1, utc)), 0, {1}},
      {"both", tlv(0x30, cat({tlv(0xA0, utc), tlv(0xA1, generalized)})), 0, {0, 1}},
      {"time not wrapped", tlv(0x30, utc), kMalformed, {}},
      {"not a time", tlv(0x30, tlv(0xA0, "04 00")), kMalformed, {}},
  };
  checkPresenceRows<OptionalValidity>(rows);
  OptionalValidity validity;
  ASSERT_EQ(decodeHex(validity, tlv(0x30, tlv(0xA0, utc))), 0);
  // Comparing addresses shows which alternative the CHOICE took, since inner points at the member
  // itself.
  EXPECT_EQ(validity.notBefore.inner(), &validity.notBefore.utcTime);
}

TEST(PublicationInfoTest, ValueNames) {
  EXPECT_STREQ(publicationActionName(0), "dontPublish");
  EXPECT_STREQ(publicationActionName(1), "pleasePublish");
  // Numbers outside the table give a null pointer, so a caller must test the result before using
  // it as a string.
  EXPECT_EQ(publicationActionName(2), nullptr);
  EXPECT_EQ(publicationActionName(-1), nullptr);
  EXPECT_STREQ(publicationMethodName(0), "dontCare");
  EXPECT_STREQ(publicationMethodName(1), "x500");
  EXPECT_STREQ(publicationMethodName(2), "web");
  EXPECT_STREQ(publicationMethodName(3), "ldap");
  EXPECT_EQ(publicationMethodName(4), nullptr);
}

TEST(PublicationInfoTest, Rows) {
  struct Row {
    const char* name;
    std::string hex;
    int32_t status;
    const char* text;
  };
  // 86 is the primitive context tag [6], which replaces the string's own tag; the rendering shows
  // it as uniformResourceIdentifier.
  const std::string uri = "86 06 61 2E 74 65 73 74";  // "a.test"
  // A number without a name is rendered as its hex octets, hence "action: 02". An empty list that
  // is present still prints its name, while an absent one leaves no line. In the one place row the
  // method is 2, so it prints as web.
  const Row rows[] = {
      {"please publish", "30 03 02 01 01", 0, "action: pleasePublish"},
      {"unnamed action", "30 03 02 01 02", 0, "action: 02"},
      {"one place", tlv(0x30, cat({"02 01 01", tlv(0x30, tlv(0x30, cat({"02 01 02", uri})))})), 0,
       "action: pleasePublish\npubInfos: \n   [00]: \n      pubMethod: web\n"
       "      pubLocation: \n         uniformResourceIdentifier: a.test"},
      {"empty place list", "30 05 02 01 00 30 00", 0, "action: dontPublish\npubInfos: "},
      {"no action", "30 00", kMalformed, ""},
      {"place that is no general name",
       tlv(0x30, cat({"02 01 01", tlv(0x30, tlv(0x30, "02 01 02 04 00"))})), kMalformed, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PKIPublicationInfo info;
    ASSERT_EQ(decodeHex(info, row.hex), row.status);
    if (row.status != 0) continue;
    EXPECT_EQ(rendered(info), row.text);
    // Compared without normalizing, so the rows must be spelled just as encodeHex writes: upper
    // case, one space between octets.
    EXPECT_EQ(encodeHex(info), row.hex);
  }
  SinglePubInfo single;
  ASSERT_EQ(decodeHex(single, "30 03 02 01 03"), 0);
  EXPECT_FALSE(single.pubLocation.isPresent());
  EXPECT_EQ(rendered(single), "pubMethod: ldap");
}

TEST(ArchiveOptionsTest, Rows) {
  const std::string encryptedValue = "30 05 03 03 00 AB CD";
  // Version 0, an empty SET of recipients and the content info, whose algorithm has an empty OCTET
  // STRING as its parameter. The encrypted content itself is left out.
  const std::string envelopedData = tlv(
      0x30,
      cat({"02 01 00 31 00", tlv(0x30, cat({"06 09 2A 86 48 86 F7 0D 01 07 01",
                                            tlv(0x30, "06 08 2A 86 48 86 F7 0D 03 07 04 00")}))}));
  struct Row {
    const char* name;
    std::string hex;
    int32_t status;
    int chosen;     // alternative of PKIArchiveOptions
    int keyChosen;  // alternative of EncryptedKey, -1 when not that one
  };
  // In the enveloped data row the two A0 tags belong to different levels: the outer one picks
  // alternative 0 of the options, the inner one alternative 1 of the key. With a single A0 the
  // bare SEQUENCE meets the encrypted value instead, whose fields it does not match.
  const Row rows[] = {
      {"remote generation wrapped", "A2 03 01 01 FF", 0, 2, -1},
      {"remote generation retagged", "82 01 FF", kMalformed, -1, -1},
      {"parameters wrapped", "A1 04 04 02 AB CD", 0, 1, -1},
      {"parameters retagged", "81 02 AB CD", kMalformed, -1, -1},
      {"encrypted value", tlv(0xA0, encryptedValue), 0, 0, 0},
      {"enveloped data", tlv(0xA0, tlv(0xA0, envelopedData)), 0, 0, 1},
      {"enveloped data unwrapped", tlv(0xA0, envelopedData), kMalformed, -1, -1},
      {"two elements in a wrapper", "A2 06 01 01 FF 01 01 00", kMalformed, -1, -1},
      {"universal boolean", "01 01 FF", kMalformed, -1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh value for each row matters: a CHOICE that finds no fit keeps its former choice, so a
    // reused one would break the null check below.
    PKIArchiveOptions options;
    ASSERT_EQ(decodeHex(options, row.hex), row.status);
    if (row.status != 0) {
      EXPECT_EQ(options.inner(), nullptr);
      continue;
    }
    EXPECT_EQ(options.chosenIndex(), row.chosen);
    if (row.keyChosen >= 0) {
      EXPECT_EQ(options.encryptedPrivKey.chosenIndex(), row.keyChosen);
    }
    EXPECT_EQ(encodeHex(options), row.hex);
  }
  PKIArchiveOptions options;
  ASSERT_EQ(decodeHex(options, "A2 03 01 01 FF"), 0);
  EXPECT_TRUE(options.archiveRemGenPrivKey.isTrue());
  EXPECT_EQ(rendered(options), "archiveRemGenPrivKey: TRUE");
}

TEST(EncryptedValueTest, Rows) {
  // The status depends on what is still expected. A stray element that meets the required value
  // gives kUnexpectedTag; no octets at all, or octets left after the value, give kMalformed. The
  // key 03 01 00 is a BIT STRING of no bits: its one content octet is the count of unused bits.
  const PresenceRow rows[] = {
      {"value only", "30 05 03 03 00 AB CD", 0, {5}},
      {"no value", "30 00", kMalformed, {}},
      {"symmetric key wrapped", "30 0A A2 03 03 01 00 03 03 00 AB CD", 0, {2, 5}},
      // The required value meets the retagged element in its place.
      {"symmetric key retagged", "30 08 82 01 00 03 03 00 AB CD", kUnexpectedTag, {}},
      {"all six",
       tlv(0x30, cat({tlv(0xA0, kRsaNull), tlv(0xA1, kSha1Rsa), tlv(0xA2, "03 01 00"),
                      tlv(0xA3, kRsaNull), tlv(0xA4, "04 01 68"), "03 02 00 01"})),
       0,
       {0, 1, 2, 3, 4, 5}},
      {"value hint retagged", "30 08 84 01 68 03 03 00 AB CD", kUnexpectedTag, {}},
      {"stray element after the value", "30 07 03 03 00 AB CD 05 00", kMalformed, {}},
  };
  checkPresenceRows<EncryptedValue>(rows);
}

// Each instance has the same plain signature, so a row can store it as a function pointer. A null
// value gives false, so a holder left empty fails the check too.
template <typename T>
bool holds(Asn1Value* v) {
  return dynamic_cast<T*>(v) != nullptr;
}

// The request controls and infos that the attribute value factory maps to
// the types of this family.
TEST(CertRequestTest, AttributeFactoryRows) {
  struct Row {
    const char* name;
    std::string type;
    std::string value;
    int32_t status;
    // Null in the failing rows; the loop must skip those before it calls this.
    bool (*created)(Asn1Value*);
  };
  // The same wrong string gives two statuses: a SEQUENCE type reports kUnexpectedTag, while the
  // archive options, a CHOICE, report kMalformed because no alternative fits.
  const Row rows[] = {
      {"publication info", kPublicationInfo, "30 03 02 01 01", 0, holds<PKIPublicationInfo>},
      {"archive options", kArchiveOptions, "A2 03 01 01 FF", 0, holds<PKIArchiveOptions>},
      {"request", kCertReq, "30 05 02 01 01 30 00", 0, holds<CertRequest>},
      {"old certificate id", kOldCertId, tlv(0x30, cat({tlv(0xA4, kNameCN), "02 01 07"})), 0,
       holds<CertId>},
      {"publication info as a string", kPublicationInfo, "0C 01 41", kUnexpectedTag, nullptr},
      {"archive options as a string", kArchiveOptions, "0C 01 41", kMalformed, nullptr},
      {"request as a string", kCertReq, "0C 01 41", kUnexpectedTag, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AttributeTypeAndValue attribute;
    const std::string hex = tlv(0x30, cat({row.type, row.value}));
    ASSERT_EQ(decodeHex(attribute, hex), row.status);
    if (row.status != 0) continue;
    EXPECT_TRUE(row.created(attribute.valueHolder()->inner()));
    EXPECT_EQ(encodeHex(attribute), hex);
  }
}

// A request with every template component and one control of each kind.
std::string fullRequest() {
  const std::string validity =
      tlv(0x30, cat({tlv(0xA0, "18 0F 32 30 32 35 30 31 30 31 30 30 30 30 30 30 5A"),
                     tlv(0xA1, "17 0D 33 30 31 32 33 31 32 33 35 39 35 39 5A")}));
  // One critical extension. Its OCTET STRING holds an encoded BIT STRING: 05 unused bits and A0 =
  // 1010 0000, so bits 0 and 2 are set.
  const std::string extensions = tlv(0x30, tlv(0x30, "06 03 55 1D 0F 01 01 FF 04 04 03 02 05 A0"));
  // The components must stand in tag order, [0] to [9], as the decoder does not go back. The
  // serial number 00 80 is 128: without the leading zero octet it would read as -128. The contents
  // come to 159 octets, so this SEQUENCE needs the long length form 81 9F.
  const std::string tmpl = tlv(
      0x30,
      cat({tlv(0xA0, "02 01 02"), tlv(0xA1, "02 02 00 80"), tlv(0xA2, kSha1Rsa), tlv(0xA3, kNameCN),
           tlv(0xA4, validity), tlv(0xA5, nameOf("06 03 55 04 03", "0C 03 61 62 63")),
           tlv(0xA6, tlv(0x30, cat({kRsaNull, "03 03 00 AB CD"}))), tlv(0xA7, "03 02 00 01"),
           tlv(0xA8, "03 02 00 02"), tlv(0xA9, extensions)}));
  const std::string controls =
      tlv(0x30,
          cat({tlv(0x30, cat({kRegToken, "0C 03 74 6F 6B"})),
               tlv(0x30,
                   cat({kPublicationInfo,
                        tlv(0x30,
                            cat({"02 01 01",
                                 tlv(0x30, tlv(0x30, cat({"02 01 01", tlv(0xA4, kNameCN)})))}))})),
               tlv(0x30, cat({kArchiveOptions, tlv(0xA0, "30 05 03 03 00 AB CD")})),
               tlv(0x30, cat({kOldCertId, tlv(0x30, cat({tlv(0xA4, kNameCN), "02 01 07"}))}))}));
  return tlv(0x30, cat({"02 01 2A", tmpl, controls}));
}

TEST(CertRequestTest, RoundTripIsByteExact) {
  const std::string hex = fullRequest();
  CertRequest request;
  ASSERT_EQ(decodeHex(request, hex), 0);
  EXPECT_EQ(presentComponents(request.certTemplate).size(), 10u);
  ASSERT_EQ(request.controls.count(), 4u);
  // The computed length covers the request's own header as well: 3 octets of id, 162 of template
  // and 119 of controls make 284, and the header 30 82 01 1C brings it to 288.
  EXPECT_EQ(request.computeLength(), static_cast<int32_t>(test::fromHex(hex).size()));
  EXPECT_EQ(encodeHex(request), hex);
  // A second decoding into the same value replaces the former one whole.
  ASSERT_EQ(decodeHex(request, "30 05 02 01 01 30 00"), 0);
  EXPECT_TRUE(presentComponents(request.certTemplate).empty());
  EXPECT_EQ(encodeHex(request), "30 05 02 01 01 30 00");
}

TEST(CertRequestTest, GoldenRendering) {
  // Just two of the ten template components are set, so the expected text also shows that absent
  // ones print nothing. The archive flag is FALSE yet present, and therefore printed.
  const std::string hex =
      tlv(0x30, cat({"02 01 2A",
                     tlv(0x30, cat({tlv(0xA1, "02 01 05"),
                                    tlv(0xA5, nameOf("06 03 55 04 03", "0C 03 61 62 63"))})),
                     tlv(0x30, cat({tlv(0x30, cat({kRegToken, "0C 03 74 6F 6B"})),
                                    tlv(0x30, cat({kPublicationInfo, "30 03 02 01 01"})),
                                    tlv(0x30, cat({kArchiveOptions, "A2 03 01 01 00"}))}))}));
  CertRequest request;
  ASSERT_EQ(decodeHex(request, hex), 0);
  // Each level indents by three spaces, and integers print as hex, so id 42 appears as 2A. The
  // token's value is a plain string and stays on its line; the name's value is a CHOICE, so it
  // opens a new level with the name of its alternative. No newline ends the text.
  EXPECT_EQ(rendered(request),
            "certReqId: 2A\n"
            "certTemplate: \n"
            "   serialNumber: 05\n"
            "   subject: \n"
            "      rdnSequence: \n"
            "         [00]: \n"
            "            [00]: \n"
            "               type: 2-5-4-3\n"
            "               value: \n"
            "                  utf8String: abc\n"
            "controls: \n"
            "   [00]: \n"
            "      type: 1-3-6-1-5-5-7-5-1-1\n"
            "      value: tok\n"
            "   [01]: \n"
            "      type: 1-3-6-1-5-5-7-5-1-3\n"
            "      value: \n"
            "         action: pleasePublish\n"
            "   [02]: \n"
            "      type: 1-3-6-1-5-5-7-5-1-4\n"
            "      value: \n"
            "         archiveRemGenPrivKey: FALSE");
}

// One level: a request whose subject name holds a request info attribute
// whose value is the given request.
std::vector<uint8_t> nestInSubject(const std::vector<uint8_t>& inner) {
  namespace der = test::der;
  // The request identifier makes the attribute value factory create another CertRequest for the
  // octets that follow, which is what closes the loop.
  const der::Bytes attribute = der::tlv(0x30, der::cat({der::hex(kCertReq), inner}));
  const der::Bytes name = der::tlv(0x30, der::tlv(0x31, attribute));
  // The template holds the subject [5] alone and there are no controls. The first level grows the
  // 7 octets of the innermost request to 33: 11 for the identifier and 15 for wrappers and the id.
  return der::tlv(0x30, der::cat({der::hex("02 01 01"), der::tlv(0x30, der::tlv(0xA5, name))}));
}

// Wraps the shortest request the given number of times, so 0 would decode that request alone.
// Returns the status of decoding the outermost one.
int32_t decodeNested(int levels) {
  std::vector<uint8_t> der = test::fromHex("30 05 02 01 01 30 00");
  for (int i = 0; i < levels; ++i) der = nestInSubject(der);
  test::ExactBlock block(der);
  CertRequest request;
  return request.decode(block.data(), block.size());
}

// Requests nest through names without bound in the grammar; decoding stops
// at the runtime's nesting limit instead of running out of stack.
TEST(CertRequestTest, DeepNestingThroughNamesFails) {
  // Each level passes through the template, the name, its set, the attribute and the value, so the
  // nesting limit is reached after far fewer requests than its own number. Three levels fit; a
  // thousand cannot.
  EXPECT_EQ(decodeNested(3), 0);
  EXPECT_EQ(decodeNested(1000), kMalformed);
  // The depth count is back at zero after the failure.
  EXPECT_EQ(decodeNested(3), 0);
}

}  // namespace
}  // namespace velt
