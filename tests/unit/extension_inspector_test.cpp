// Tests of the extension inspection and its JSON: for each known extension,
// values that decode and the exact JSON of their model, and values that do
// not decode (the model value stays empty and the error says why); the
// address texts of iPAddress names on their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspect/extension_inspector.h"
#include "inspect/extension_json.h"
#include "inspect/general_name_inspector.h"
#include "support/der.h"
#include "support/extension_vectors.h"

namespace velt::inspect {
namespace {

namespace der = test::der;
namespace ext = test::ext;
using test::der::Bytes;

// Writes the bare value with no extension object around it, so the expected texts in the tables
// start directly at the value: a list, an object, a number, a string or null.
std::string valueJson(const ExtensionValue& value) {
  JsonWriter json;
  writeExtensionValue(json, value);
  return json.text();
}

// One table line for checkRows. Whether json is empty decides which of the two outcomes is
// checked. This works because no JSON value is an empty text: a value with no content still writes
// null or [].
struct Row {
  // Shown by SCOPED_TRACE when a check fails, so it should tell the row apart from its neighbours
  // in the same table.
  const char* name;
  const char* oid;
  // The octets of the extension's value itself, without the OCTET STRING that wraps it in a
  // certificate. Where a row still has der::octets outermost, as the timestamp lists do, that
  // OCTET STRING is part of the extension's own syntax.
  Bytes der;
  // The value's JSON, or for a value that must not decode, "" (and error
  // holds a part of the expected error text).
  std::string json;
  // A substring, not the full text, so a row can fix just the code, just the path, or the whole
  // message. Left null, the row asks for some error without saying which.
  const char* error = nullptr;
};

// Runs each row through inspectExtensionValue and demands one of two clean outcomes: a value and
// no error, or an error and no value. A half-filled value beside an error fails the row, so a
// decoder must not leave partial results behind.
void checkRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new Extension for each row, so a value or error left by the row before cannot satisfy this
    // one.
    Extension e;
    e.oid = row.oid;
    e.der = row.der;
    inspectExtensionValue(e);
    if (!row.json.empty()) {
      // The streamed *e.error is evaluated only when the expectation fails, which is when the
      // error is present, so the dereference is valid.
      EXPECT_FALSE(e.error.has_value()) << *e.error;
      // Checked apart from the JSON, because the extensions with no content also write null.
      // Without this line a poison or ocspNoCheck row could pass with no value decoded at all.
      EXPECT_FALSE(std::holds_alternative<std::monostate>(e.value));
      EXPECT_EQ(valueJson(e.value), row.json);
    } else {
      EXPECT_TRUE(std::holds_alternative<std::monostate>(e.value));
      // ASSERT rather than EXPECT because the next lines dereference the error. It returns from
      // checkRows, so when an error is missing the rows after it are not run.
      ASSERT_TRUE(e.error.has_value());
      if (row.error) {
        // Since this is a substring search, "-10405" alone accepts that code with any detail, and
        // "at value[0]" also matches a longer path such as value[0].onionURI. Use a longer text
        // where the exact place matters.
        EXPECT_NE(e.error->find(row.error), std::string::npos) << *e.error;
      }
    }
  }
}

// One encoded name with no list around it. A test adds the outer element: ext::names for a plain
// list, or a context tag such as 0xA1 or 0xA2 where the list is implicitly tagged.
const Bytes kDns = ext::dns("example.com");

// An unknown identifier is not a failure: value and error both stay empty. That pair is what
// separates "not known" from "known but undecodable", where the error is set.
TEST(ExtensionInspectorTest, UnknownExtensionKeepsNoValueAndNoError) {
  Extension e;
  e.oid = "1.2.3.4";
  // A well-formed NULL, so the empty result comes from the identifier and not from bad octets.
  e.der = der::hex("05 00");
  inspectExtensionValue(e);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(e.value));
  EXPECT_FALSE(e.error.has_value());
  EXPECT_FALSE(isKnownExtension("1.2.3.4"));
  // The counterpart to the line above: a lookup that answered false to everything would otherwise
  // pass.
  EXPECT_TRUE(isKnownExtension("2.5.29.17"));
}

TEST(ExtensionInspectorTest, AltNames) {
  // Two of the rows differ by two octets and fail differently. In 30 05 82 05 61 the list needs 2
  // + 5 = 7 octets and 5 are there, so the input is truncated at offset 0. In 30 05 82 05 61 62 63
  // the list is complete, but the name at offset 2 claims 5 octets where 3 remain, so it exceeds
  // its container. Tag 0x89 is context number 9, one past the last alternative of GeneralName,
  // which is 8.
  checkRows({
      {"dNSName and rfc822Name", "2.5.29.17", ext::names({kDns, ext::rfc822("a@example.com")}),
       R"([{"type":"dNSName","value":"example.com"},{"type":"rfc822Name","value":"a@example.com"}])"},
      {"URI, registeredID, IPv4, IPv6", "2.5.29.18",
       ext::names({ext::uri("http://example.com/"), ext::registeredId("1.2.3.4"), ext::ip("C0 00 02 01"),
                   ext::ip("20 01 0D B8 00 00 00 00 00 00 00 00 00 00 00 01")}),
       R"([{"type":"uniformResourceIdentifier","value":"http://example.com/"},)"
       R"({"type":"registeredID","value":"1.2.3.4"},{"type":"iPAddress","value":"192.0.2.1"},)"
       R"({"type":"iPAddress","value":"2001:db8::1"}])"},
      {"otherName: type and inner encoding", "2.5.29.17",
       ext::names({ext::otherName("1.3.6.1.4.1.311.20.2.3", der::tlv(0x0C, der::bytes("u@x")))}),
       R"([{"type":"otherName","value":{"typeId":"1.3.6.1.4.1.311.20.2.3","der":"0c03754078"}}])"},
      {"otherName with a context-class value keeps its class", "2.5.29.17",
       ext::names({ext::otherName("1.2.3", der::hex("81 01 7A"))}),
       R"([{"type":"otherName","value":{"typeId":"1.2.3","der":"81017a"}}])"},
      {"ediPartyName with and without assigner", "2.5.29.17",
       ext::names({ext::ediParty("Assigner", "Party"), ext::ediParty("", "Alone")}),
       R"([{"type":"ediPartyName","value":{"nameAssigner":"Assigner","partyName":"Party"}},)"
       R"({"type":"ediPartyName","value":{"nameAssigner":null,"partyName":"Alone"}}])"},
      {"x400Address by component", "2.5.29.17", ext::names({ext::x400("CN", "Org")}),
       R"([{"type":"x400Address","value":{"components":[{"name":"country-name","value":"CN"},)"
       R"({"name":"organization-name","value":"Org"}],"der":"300b30091302434e83034f7267"}}])"},
      {"directoryName", "2.5.29.17", ext::names({ext::directory(ext::nameCn("A"))}),
       R"([{"type":"directoryName","value":{"rfc4514":"CN=A","rdns":[[{"oid":"2.5.4.3","name":"CN",)"
       R"("type":"UTF8String","value":"A","der":"0c0141"}]]}}])"},
      {"empty list", "2.5.29.17", ext::names({}), "", "-10405 bad-value"},
      {"trailing octet", "2.5.29.17", der::cat({ext::names({kDns}), der::hex("00")}), "",
       "-10405 trailing-octets (octets follow the element) at value"},
      {"cut short", "2.5.29.17", der::hex("30 05 82 05 61"), "",
       "-10405 truncated (the input ends inside the element, which needs 7 octets) at value "
       "(offset 0)"},
      {"name longer than the list", "2.5.29.17", der::hex("30 05 82 05 61 62 63"), "",
       "-10405 length-exceeds-container (the element runs past the end of what holds it) at "
       "value[0] (offset 2)"},
      {"iPAddress of 5 octets", "2.5.29.17", ext::names({kDns, ext::ip("01 02 03 04 05")}), "",
       "at value[1].iPAddress"},
      {"unknown alternative [9]", "2.5.29.17", ext::names({der::hex("89 01 00")}), "", "at value[0]"},
      {"no octets", "2.5.29.17", {}, "", "-10405"},
  });
}

// Both functions run on each row, so a row also fixes what the function for the other form returns
// for that length. The octet count alone decides the form: 4 or 16 octets are an address, 8 or 32
// an address followed by its mask of the same size.
TEST(ExtensionInspectorTest, AddressTexts) {
  struct AddressRow {
    const char* octets;
    const char* address;  // ipAddressText
    const char* subnet;   // ipSubnetText
  };
  // The IPv6 rows fix which zeros become "::". The longest run wins, so 2001:db8:0:0:1:0:0:0
  // shortens at the end. Of two equal runs the first is taken, and a single zero group stays
  // written as 0. For subnets the mask turns into a prefix length by counting leading ones: FF FF
  // FF 80 is 24 + 1 = 25. The mask FF 00 FF 00 has a gap, no prefix length describes it, and it is
  // written out as 255.0.255.0.
  const AddressRow rows[] = {
      {"0A 00 00 01", "10.0.0.1", ""},
      {"FF FF FF FF", "255.255.255.255", ""},
      {"00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "::", ""},
      {"00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01", "::1", ""},
      {"20 01 0D B8 00 00 00 00 00 01 00 00 00 00 00 01", "2001:db8::1:0:0:1", ""},
      {"20 01 0D B8 00 00 00 01 00 01 00 01 00 01 00 01", "2001:db8:0:1:1:1:1:1", ""},
      {"20 01 0D B8 00 00 00 00 00 01 00 00 00 00 00 00", "2001:db8:0:0:1::", ""},
      {"20 01 0D B8 00 AB 00 00 00 00 00 00 00 00 00 00", "2001:db8:ab::", ""},
      {"00 00 00 00 00 00 00 00 00 00 FF FF C0 00 02 01", "::ffff:192.0.2.1", ""},
      {"0A 00 00 00 FF 00 00 00", "", "10.0.0.0/8"},
      {"C0 A8 01 00 FF FF FF 80", "", "192.168.1.0/25"},
      {"00 00 00 00 00 00 00 00", "", "0.0.0.0/0"},
      {"0A 00 00 00 FF 00 FF 00", "", "10.0.0.0/255.0.255.0"},
      {"20 01 0D B8 00 00 00 00 00 00 00 00 00 00 00 00 FF FF FF FF 00 00 00 00 00 00 00 00 00 00 00 00", "",
       "2001:db8::/32"},
      {"01 02 03", "", ""},
      {"", "", ""},
  };
  for (const AddressRow& row : rows) {
    SCOPED_TRACE(row.octets);
    // Kept in a local because both calls below take a pointer into it along with its length.
    const Bytes octets = der::hex(row.octets);
    EXPECT_EQ(ipAddressText(octets.data(), octets.size()), row.address);
    EXPECT_EQ(ipSubnetText(octets.data(), octets.size()), row.subnet);
  }
}

TEST(ExtensionInspectorTest, KeyIdentifiersAndPurposes) {
  // Tags 0x80, 0xA1 and 0x82 are fields 0, 1 and 2 with implicit tagging, so the names stand
  // directly inside 0xA1 with no SEQUENCE between. The 00 before FF in the serial number keeps it
  // positive; FF alone would be -1. The hex text keeps that octet ("00ff") and the decimal text
  // gives 255.
  const Bytes aki = der::seq({der::hex("80 02 AA BB"), der::tlv(0xA1, kDns), der::hex("82 02 00 FF")});
  // An element with the wrong tag, such as a BIT STRING for the key identifier, expects -10407.
  // The right tag with unacceptable contents, such as an empty purpose list, expects -10405. The
  // purpose with a large arc, 340282366920938463, checks that identifier parts wider than 32 bits
  // survive the conversion to text.
  checkRows({
      {"subjectKeyIdentifier", "2.5.29.14", der::hex("04 03 01 02 0A"), R"("01020a")"},
      {"subjectKeyIdentifier as BIT STRING", "2.5.29.14", der::hex("03 02 00 01"), "", "-10407"},
      {"authorityKeyIdentifier, all three", "2.5.29.35", aki,
       R"({"keyIdentifier":"aabb","authorityCertIssuer":[{"type":"dNSName","value":"example.com"}],)"
       R"("authorityCertSerialNumber":{"hex":"00ff","decimal":"255"}})"},
      {"authorityKeyIdentifier, empty", "2.5.29.35", der::seq({}),
       R"({"keyIdentifier":null,"authorityCertIssuer":null,"authorityCertSerialNumber":null})"},
      {"authorityKeyIdentifier, bad issuer address", "2.5.29.35",
       der::seq({der::tlv(0xA1, ext::ip("01 02"))}), "", "at value.authorityCertIssuer[0].iPAddress"},
      {"extKeyUsage", "2.5.29.37",
       der::seq({der::oid("1.3.6.1.5.5.7.3.1"), der::oid("1.3.6.1.5.5.7.3.2"), der::oid("1.2.3.4")}),
       R"([{"oid":"1.3.6.1.5.5.7.3.1","name":"serverAuth"},{"oid":"1.3.6.1.5.5.7.3.2","name":"clientAuth"},)"
       R"({"oid":"1.2.3.4","name":null}])"},
      {"extKeyUsage: identifier of a large arc", "2.5.29.37", der::seq({der::oid("2.25.340282366920938463")}),
       R"([{"oid":"2.25.340282366920938463","name":null}])"},
      {"extKeyUsage: empty", "2.5.29.37", der::seq({}), "", "-10405"},
  });
}

// An omitted cA reads as false, its DEFAULT, and an omitted path length as null, so a limit of
// zero stays distinct from no limit.
TEST(ExtensionInspectorTest, BasicConstraintsAndKeyUsage) {
  // DER integers are signed: the single octet FF is -1, and 01 followed by eight zero octets is
  // 2^64, one more than 64 bits can hold. Key usage bits count from the top of the first octet. A0
  // is 1010 0000, bits 0 and 2, hence digitalSignature and keyEncipherment. In 00 80 the set bit
  // is number 8, decipherOnly, which is why that usage needs a second octet; the 07 before it
  // counts the unused bits.
  checkRows({
      {"CA with path length", "2.5.29.19", der::seq({der::boolean(true), der::integer("03")}),
       R"({"cA":true,"pathLenConstraint":3})"},
      {"empty", "2.5.29.19", der::seq({}), R"({"cA":false,"pathLenConstraint":null})"},
      {"negative path length", "2.5.29.19", der::seq({der::boolean(true), der::integer("FF")}), "",
       "at value.pathLenConstraint"},
      {"path length beyond 64 bits", "2.5.29.19",
       der::seq({der::boolean(true), der::integer("01 00 00 00 00 00 00 00 00")}), "",
       "at value.pathLenConstraint"},
      {"trailing octet", "2.5.29.19", der::hex("30 00 00"), "", "-10405"},
      {"keyUsage: digitalSignature, keyEncipherment", "2.5.29.15", der::hex("03 02 05 A0"),
       R"(["digitalSignature","keyEncipherment"])"},
      {"keyUsage: decipherOnly", "2.5.29.15", der::hex("03 03 07 00 80"), R"(["decipherOnly"])"},
      {"keyUsage: wrong tag", "2.5.29.15", der::hex("04 02 05 A0"), "", "-10407"},
  });
}

// What the model keeps beyond the contract: the key usage's octets as
// encoded, and explicitText's string type.
TEST(ExtensionInspectorTest, EncodedFormsOutsideTheContract) {
  // Besides two minimal encodings, the list has one with a needless trailing zero octet (03 03 00
  // A0 00) and one with no bits at all (03 01 00). A model rebuilt from the decoded flags would
  // lose these differences.
  for (const char* octets : {"03 02 05 A0", "03 03 07 00 80", "03 03 00 A0 00", "03 01 00"}) {
    SCOPED_TRACE(octets);
    Extension e;
    e.oid = "2.5.29.15";
    e.der = der::hex(octets);
    inspectExtensionValue(e);
    const auto* usage = std::get_if<KeyUsage>(&e.value);
    // ASSERT, since the next line dereferences the pointer; get_if gives null when another
    // alternative or none is held.
    ASSERT_NE(usage, nullptr);
    // Skips the tag and the one length octet. What remains starts with the unused-bits count, so
    // 03 02 05 A0 keeps 05 A0. The offset of 2 holds only while the contents are shorter than 128
    // octets.
    EXPECT_EQ(usage->octets, Bytes(e.der.begin() + 2, e.der.end()));
  }
  // The string tags tried for explicitText, each with the type name the model should report for
  // it.
  const struct {
    uint8_t tag;
    const char* type;
  } kTypes[] = {{0x0C, "UTF8String"}, {0x16, "IA5String"}, {0x1A, "VisibleString"}, {0x1E, "BMPString"}};
  for (const auto& t : kTypes) {
    SCOPED_TRACE(t.type);
    Extension e;
    e.oid = "2.5.29.32";
    // BMPString takes two octets per character, high octet first, so "A" is 00 41 there and a
    // single octet under the other tags.
    const Bytes text = t.tag == 0x1E ? der::hex("00 41") : der::bytes("A");
    // From outside in: the list of policies, one policy with its identifier, its list of
    // qualifiers, one qualifier with the user notice identifier, and the notice holding just the
    // text. The indexes used below follow this nesting.
    e.der = der::seq({der::seq({der::oid("1.2.3"),
                                der::seq({der::seq({der::oid("1.3.6.1.5.5.7.2.2"),
                                                    der::seq({der::tlv(t.tag, text)})})})})});
    inspectExtensionValue(e);
    const auto* policies = std::get_if<CertificatePolicies>(&e.value);
    ASSERT_NE(policies, nullptr);
    // at() throws on an empty list, which fails the test instead of reading past the end. The
    // reference points into e, so it stays valid for the rest of this pass.
    const auto& notice = policies->policies.at(0).qualifiers.at(0).userNotice;
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->explicitTextType, t.type);
    // The same "A" for each tag: the model holds converted text, so the BMPString's 00 41 must not
    // come through as two characters.
    EXPECT_EQ(notice->explicitText, "A");
  }
  // No explicitText, no type.
  Extension e;
  e.oid = "2.5.29.32";
  // The notice is present but is an empty SEQUENCE, so userNotice must be set although nothing in
  // it is.
  e.der = der::seq({der::seq({der::oid("1.2.3"),
                              der::seq({der::seq({der::oid("1.3.6.1.5.5.7.2.2"), der::seq({})})})})});
  inspectExtensionValue(e);
  // std::get throws if the policies did not decode, so a failed inspection ends the test here
  // rather than comparing a default value.
  EXPECT_EQ(std::get<CertificatePolicies>(e.value).policies[0].qualifiers[0].userNotice->explicitTextType, "");
}

TEST(ExtensionInspectorTest, DistributionPoints) {
  // Two 0xA0 tags with different meanings. The outer is field 0 of the point; it wraps a CHOICE,
  // which cannot be tagged implicitly, so the tag of the chosen form stays visible inside. The
  // inner is alternative 0, the full name, and holds the names directly.
  const Bytes fullName = der::tlv(0xA0, der::tlv(0xA0, ext::uri("http://example.com/ca.crl")));
  // The same outer field, with alternative 1 inside: a name relative to the issuer. 0xA1 replaces
  // the SET tag of the relative name, so the attribute's SEQUENCE follows at once.
  const Bytes relative =
      der::tlv(0xA0, der::tlv(0xA1, der::seq({der::oid("2.5.4.3"), der::tlv(0x0C, der::bytes("X"))})));
  // The reasons 81 02 05 60 are an implicitly tagged BIT STRING with 5 unused bits. 60 is 0110
  // 0000, bits 1 and 2, which are keyCompromise and cACompromise; bit 0 is set aside as unused.
  // The bad address sits in the second point on purpose, so its path must say value[1].
  checkRows({
      {"full name", "2.5.29.31", der::seq({der::seq({fullName})}),
       R"([{"fullName":[{"type":"uniformResourceIdentifier","value":"http://example.com/ca.crl"}],)"
       R"("nameRelativeToCRLIssuer":null,"reasons":null,"cRLIssuer":null}])"},
      {"relative name, reasons, issuer", "2.5.29.46",
       der::seq({der::seq({relative, der::hex("81 02 05 60"), der::tlv(0xA2, kDns)})}),
       R"([{"fullName":null,"nameRelativeToCRLIssuer":[{"oid":"2.5.4.3","name":"CN","type":"UTF8String",)"
       R"("value":"X","der":"0c0158"}],"reasons":["keyCompromise","cACompromise"],)"
       R"("cRLIssuer":[{"type":"dNSName","value":"example.com"}]}])"},
      {"bad address in the second point's issuer", "2.5.29.31",
       der::seq({der::seq({fullName}), der::seq({der::tlv(0xA2, ext::ip("01"))})}), "",
       "at value[1].cRLIssuer[0].iPAddress"},
      {"empty list", "2.5.29.31", der::seq({}), "", "-10405"},
  });
}

// The authority form (1.3.6.1.5.5.7.1.1) and the subject form (1.3.6.1.5.5.7.1.11) are both lists
// of a method and a location. A location is a single name, not a list, so its error path has no
// index: value[0].accessLocation.iPAddress.
TEST(ExtensionInspectorTest, InformationAccess) {
  checkRows({
      {"ocsp and caIssuers", "1.3.6.1.5.5.7.1.1",
       der::seq({der::seq({der::oid("1.3.6.1.5.5.7.48.1"), ext::uri("http://ocsp.example.com")}),
                 der::seq({der::oid("1.3.6.1.5.5.7.48.2"), ext::uri("http://example.com/ca.cer")})}),
       R"([{"method":{"oid":"1.3.6.1.5.5.7.48.1","name":"ocsp"},)"
       R"("location":{"type":"uniformResourceIdentifier","value":"http://ocsp.example.com"}},)"
       R"({"method":{"oid":"1.3.6.1.5.5.7.48.2","name":"caIssuers"},)"
       R"("location":{"type":"uniformResourceIdentifier","value":"http://example.com/ca.cer"}}])"},
      {"caRepository", "1.3.6.1.5.5.7.1.11",
       der::seq({der::seq({der::oid("1.3.6.1.5.5.7.48.5"), ext::uri("rsync://example.com/")})}),
       R"([{"method":{"oid":"1.3.6.1.5.5.7.48.5","name":"caRepository"},)"
       R"("location":{"type":"uniformResourceIdentifier","value":"rsync://example.com/"}}])"},
      {"location missing", "1.3.6.1.5.5.7.1.1", der::seq({der::seq({der::oid("1.3.6.1.5.5.7.48.1")})}), "",
       "-10405"},
      {"bad location address", "1.3.6.1.5.5.7.1.1",
       der::seq({der::seq({der::oid("1.3.6.1.5.5.7.48.1"), ext::ip("01 02 03")})}), "",
       "at value[0].accessLocation.iPAddress"},
  });
}

TEST(ExtensionInspectorTest, CertificatePolicies) {
  // A complete qualifier: its identifier and the address as IA5String (0x16). The last row of the
  // table has the same shape with PrintableString (0x13) and must fail on the tag.
  const Bytes cps = der::seq({der::oid("1.3.6.1.5.5.7.2.1"), der::tlv(0x16, der::bytes("http://cps"))});
  // Builds a user notice with a fixed reference, organization "Org" and numbers 1 and 2. The
  // explicit text comes in already encoded, so that each caller picks the string tag.
  auto notice = [](const Bytes& explicitText) {
    return der::seq(
        {der::oid("1.3.6.1.5.5.7.2.2"),
         der::seq({der::seq({der::tlv(0x0C, der::bytes("Org")), der::seq({der::integer("01"), der::integer("02")})}),
                   explicitText})});
  };
  // A qualifier of an unknown kind keeps its encoding, here a50100, while a known one is decoded.
  // Text becomes UTF-8 whatever its tag: 00 42 00 4D 00 50 reads "BMP", and the octets E6 B5 8B,
  // one character, pass into the JSON unescaped. That expected text is an ordinary literal because
  // \x escapes have no effect in a raw one. The notice number 2^64 is refused with the full path
  // down to its index.
  checkRows({
      {"identifier only", "2.5.29.32", der::seq({der::seq({der::oid("2.23.140.1.2.1")})}),
       R"([{"oid":"2.23.140.1.2.1","name":"domainValidated","qualifiers":[]}])"},
      {"cps, notice, other", "2.5.29.32",
       der::seq({der::seq({der::oid("1.2.3"),
                           der::seq({cps, notice(der::tlv(0x1A, der::bytes("Visible"))),
                                     der::seq({der::oid("1.2.4"), der::hex("A5 01 00")})})})}),
       R"([{"oid":"1.2.3","name":null,"qualifiers":[{"oid":"1.3.6.1.5.5.7.2.1","cps":"http://cps"},)"
       R"({"oid":"1.3.6.1.5.5.7.2.2","userNotice":{"organization":"Org","noticeNumbers":[1,2],)"
       R"("explicitText":"Visible"}},{"oid":"1.2.4","der":"a50100"}]}])"},
      {"explicit text of each type", "2.5.29.32",
       der::seq({der::seq({der::oid("2.5.29.32.0"),
                           der::seq({notice(der::tlv(0x16, der::bytes("ia5"))),
                                     notice(der::tlv(0x1E, der::hex("00 42 00 4D 00 50"))),
                                     notice(der::tlv(0x0C, der::hex("E6 B5 8B")))})})}),
       R"([{"oid":"2.5.29.32.0","name":"anyPolicy","qualifiers":[)"
       R"({"oid":"1.3.6.1.5.5.7.2.2","userNotice":{"organization":"Org","noticeNumbers":[1,2],"explicitText":"ia5"}},)"
       R"({"oid":"1.3.6.1.5.5.7.2.2","userNotice":{"organization":"Org","noticeNumbers":[1,2],"explicitText":"BMP"}},)"
       "{\"oid\":\"1.3.6.1.5.5.7.2.2\",\"userNotice\":{\"organization\":\"Org\",\"noticeNumbers\":[1,2],"
       "\"explicitText\":\"\xE6\xB5\x8B\"}}]}]"},
      {"empty user notice", "2.5.29.32",
       der::seq({der::seq({der::oid("1.2.3"), der::seq({der::seq({der::oid("1.3.6.1.5.5.7.2.2"), der::seq({})})})})}),
       R"([{"oid":"1.2.3","name":null,"qualifiers":[{"oid":"1.3.6.1.5.5.7.2.2","userNotice":)"
       R"({"organization":null,"noticeNumbers":[],"explicitText":null}}]}])"},
      {"notice number beyond 64 bits", "2.5.29.32",
       der::seq({der::seq(
           {der::oid("1.2.3"),
            der::seq({der::seq({der::oid("1.3.6.1.5.5.7.2.2"),
                                der::seq({der::seq({der::tlv(0x0C, der::bytes("O")),
                                                    der::seq({der::integer("01 00 00 00 00 00 00 00 00")})})})})})})}),
       "", "at value[0].policyQualifiers[0].qualifier.noticeRef.noticeNumbers[0]"},
      {"cps of the wrong string type", "2.5.29.32",
       der::seq({der::seq({der::oid("1.2.3"),
                           der::seq({der::seq({der::oid("1.3.6.1.5.5.7.2.1"), der::tlv(0x13, der::bytes("x"))})})})}),
       "", "-10407"},
  });
}

// Covers mappings, constraints and the limit on anyPolicy. The last is a bare INTEGER, so its JSON
// is a number with no object around it.
TEST(ExtensionInspectorTest, PolicyExtensions) {
  // The constraint fields are implicitly tagged integers and still signed: 80 01 80 is field 0
  // with the value -128 and is refused, while 80 01 00 is a valid 0 and must not turn into null.
  // 7F followed by seven FF octets is 2^63 - 1, the largest signed 64-bit value, and must be
  // written digit for digit.
  checkRows({
      {"policyMappings", "2.5.29.33", der::seq({der::seq({der::oid("1.2.3"), der::oid("1.2.4")})}),
       R"([{"issuerDomainPolicy":"1.2.3","subjectDomainPolicy":"1.2.4"}])"},
      {"policyMappings: empty", "2.5.29.33", der::seq({}), "", "-10405"},
      {"policyConstraints: both", "2.5.29.36", der::seq({der::hex("80 01 00 81 01 02")}),
       R"({"requireExplicitPolicy":0,"inhibitPolicyMapping":2})"},
      {"policyConstraints: one", "2.5.29.36", der::seq({der::hex("81 01 02")}),
       R"({"requireExplicitPolicy":null,"inhibitPolicyMapping":2})"},
      {"policyConstraints: negative", "2.5.29.36", der::seq({der::hex("80 01 80")}), "", "-10405"},
      {"inhibitAnyPolicy", "2.5.29.54", der::integer("05"), "5"},
      {"inhibitAnyPolicy: large", "2.5.29.54", der::integer("7F FF FF FF FF FF FF FF"), "9223372036854775807"},
      {"inhibitAnyPolicy: negative", "2.5.29.54", der::integer("FF"), "", "-10405"},
  });
}

// Here an iPAddress is an address with its mask, 8 or 32 octets. The plain 4-octet address that
// the AltNames test accepts must therefore fail, so the decoder of names has to know which of the
// two uses it serves.
TEST(ExtensionInspectorTest, NameConstraints) {
  // 0xA0 (permitted) and 0xA1 (excluded) replace the list's own SEQUENCE tag, so several subtrees
  // are joined with der::cat and not wrapped again. An absent minimum reads as its default 0 and
  // an absent maximum as null; 80 01 01 81 01 03 sets them to 1 and 3. An absent list is null, but
  // a list that is present and empty is an error.
  checkRows({
      {"permitted DNS and subnet, excluded with bounds", "2.5.29.30",
       der::seq({der::tlv(0xA0, der::cat({der::seq({ext::dns(".example.com")}),
                                          der::seq({ext::ip("0A 00 00 00 FF 00 00 00")})})),
                 der::tlv(0xA1, der::seq({ext::dns("bad.example"), der::hex("80 01 01 81 01 03")}))}),
       R"({"permitted":[{"base":{"type":"dNSName","value":".example.com"},"minimum":0,"maximum":null},)"
       R"({"base":{"type":"iPAddress","value":"10.0.0.0/8"},"minimum":0,"maximum":null}],)"
       R"("excluded":[{"base":{"type":"dNSName","value":"bad.example"},"minimum":1,"maximum":3}]})"},
      {"IPv6 subnet, nothing permitted", "2.5.29.30",
       der::seq({der::tlv(0xA1, der::seq({ext::ip("20 01 0D B8 00 00 00 00 00 00 00 00 00 00 00 00 "
                                                    "FF FF FF FF 00 00 00 00 00 00 00 00 00 00 00 00")}))}),
       R"({"permitted":null,"excluded":[{"base":{"type":"iPAddress","value":"2001:db8::/32"},)"
       R"("minimum":0,"maximum":null}]})"},
      {"single address where a subnet belongs", "2.5.29.30",
       der::seq({der::tlv(0xA0, der::seq({ext::ip("0A 00 00 01")}))}), "",
       "at value.permittedSubtrees[0].base.iPAddress"},
      {"empty permitted list", "2.5.29.30", der::seq({der::hex("A0 00")}), "", "-10405"},
  });
}

// Both times are optional and implicitly tagged, so 0x80 and 0x81 hold the digits of a
// GeneralizedTime directly.
TEST(ExtensionInspectorTest, PrivateKeyUsagePeriod) {
  // A fraction of a second survives as written: 030405.5Z gives 03:04:05.5Z, and whole seconds
  // gain no fraction. Month 13 has the right shape for a time and must still be refused.
  checkRows({
      {"both", "2.5.29.16",
       der::seq({der::tlv(0x80, der::bytes("20250101000000Z")), der::tlv(0x81, der::bytes("20260102030405.5Z"))}),
       R"({"notBefore":"2025-01-01T00:00:00Z","notAfter":"2026-01-02T03:04:05.5Z"})"},
      {"notAfter only", "2.5.29.16", der::seq({der::tlv(0x81, der::bytes("20260101000000Z"))}),
       R"({"notBefore":null,"notAfter":"2026-01-01T00:00:00Z"})"},
      {"month 13", "2.5.29.16", der::seq({der::tlv(0x80, der::bytes("20251301000000Z"))}), "", "-10405"},
  });
}

// The high octet comes first, so 50 gives 00 32. The casts keep the low 16 bits, so a size above
// 65535 would wrap without notice; the contents used here are far below that.
Bytes u16(size_t n) { return {static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)}; }
// A two-octet length and then the contents, the form of the variable-length fields in a timestamp
// list. It differs from a DER element in having no tag and a length of fixed width.
Bytes vector16(const Bytes& contents) { return der::cat({u16(contents.size()), contents}); }

TEST(ExtensionInspectorTest, TransparencyAndTlsFeature) {
  // 1700000000123 ms after 1970 is 2023-11-14T22:13:20.123Z.
  auto sctAt = [](const Bytes& time, uint8_t hash, uint8_t signature) {
    // In order: version 0, a log identifier of 32 octets, the time in 8 octets, empty extensions
    // (00 00), the hash and signature algorithms, and a signature of 3 octets with its length. The
    // sum is 1 + 32 + 8 + 2 + 2 + 5 = 50 octets. No field has a tag, so changing the order or a
    // width shifts the reading of all that follows.
    return der::cat({{0}, Bytes(32, 0xAB), time, vector16({}), {hash, signature},
                     vector16(der::hex("30 01 02"))});
  };
  // Fixes the time for the rows that vary something else. It copies sctAt, so it does not depend
  // on that variable afterwards.
  auto sct = [sctAt](uint8_t hash, uint8_t signature) {
    return sctAt(der::hex("00 00 01 8B CF E5 68 7B"), hash, signature);
  };
  // The 32 identifier octets of 0xAB as the 64 hex digits the JSON must show.
  const std::string logIdHex = [] {
    std::string hex;
    for (int i = 0; i < 32; ++i) hex += "ab";
    return hex;
  }();
  // Each timestamp has its own length and the list has another, hence the doubled vector16 inside
  // the OCTET STRING. The "one long" row claims 50 + 3 = 53 octets where 2 + 50 = 52 follow.
  // Algorithms 9 and 200 have no name and appear as decimal text. "-1040" for the poison with
  // contents is a prefix that either -10405 or -10407 satisfies. A TLS feature is a 16-bit number,
  // so 01 00 00, which is 65536, is refused, while an empty feature list is accepted.
  checkRows({
      {"one timestamp", "1.3.6.1.4.1.11129.2.4.2", der::octets(vector16(vector16(sct(4, 3)))),
       R"([{"version":0,"logId":")" + logIdHex +
           R"(","timestamp":"2023-11-14T22:13:20.123Z","hashAlgorithm":"sha256",)"
           R"("signatureAlgorithm":"ecdsa","signature":"300102"}])"},
      {"algorithms without names", "1.3.6.1.4.1.11129.2.4.2",
       der::octets(vector16(vector16(sct(9, 200)))),
       R"([{"version":0,"logId":")" + logIdHex +
           R"(","timestamp":"2023-11-14T22:13:20.123Z","hashAlgorithm":"9",)"
           R"("signatureAlgorithm":"200","signature":"300102"}])"},
      {"list length one long", "1.3.6.1.4.1.11129.2.4.2",
       der::octets(der::cat({u16(sct(4, 3).size() + 3), vector16(sct(4, 3))})), "",
       "at value.timestamps"},
      {"octet after the OCTET STRING", "1.3.6.1.4.1.11129.2.4.2",
       der::cat({der::octets(vector16(vector16(sct(4, 3)))), der::hex("00")}), "", "-10405"},
      {"not an OCTET STRING", "1.3.6.1.4.1.11129.2.4.2", der::seq({}), "", "-10407"},
      // The last millisecond of 9999 is the latest the time text can write.
      {"timestamp at the end of 9999", "1.3.6.1.4.1.11129.2.4.2",
       der::octets(vector16(vector16(sctAt(der::hex("00 00 E6 77 D2 1F DB FF"), 4, 3)))),
       R"([{"version":0,"logId":")" + logIdHex +
           R"(","timestamp":"9999-12-31T23:59:59.999Z","hashAlgorithm":"sha256",)"
           R"("signatureAlgorithm":"ecdsa","signature":"300102"}])"},
      // Beyond it the timestamp is null (the inspection adds a time-range
      // deviation with the number).
      {"timestamp after 9999", "1.3.6.1.4.1.11129.2.4.2",
       der::octets(vector16(vector16(sctAt(der::hex("00 00 E6 77 D2 1F DC 00"), 4, 3)))),
       R"([{"version":0,"logId":")" + logIdHex +
           R"(","timestamp":null,"hashAlgorithm":"sha256",)"
           R"("signatureAlgorithm":"ecdsa","signature":"300102"}])"},
      {"timestamp of 2^64 - 1 milliseconds", "1.3.6.1.4.1.11129.2.4.2",
       der::octets(vector16(vector16(sctAt(Bytes(8, 0xFF), 4, 3)))),
       R"([{"version":0,"logId":")" + logIdHex +
           R"(","timestamp":null,"hashAlgorithm":"sha256",)"
           R"("signatureAlgorithm":"ecdsa","signature":"300102"}])"},
      {"poison", "1.3.6.1.4.1.11129.2.4.3", der::null(), "null"},
      {"poison with contents", "1.3.6.1.4.1.11129.2.4.3", der::hex("05 01 00"), "", "-1040"},
      {"TLS feature: status_request", "1.3.6.1.5.5.7.1.24", der::seq({der::integer("05")}), "[5]"},
      {"TLS feature: empty", "1.3.6.1.5.5.7.1.24", der::seq({}), "[]"},
      {"TLS feature: beyond 65535", "1.3.6.1.5.5.7.1.24", der::seq({der::integer("01 00 00")}), "",
       "-10405"},
  });
}

// Extensions from outside the PKIX core set, mostly a single string, NULL or BIT STRING. For each
// string form a row with the right text under the wrong tag must fail, so a decoder cannot simply
// accept whatever string arrives.
TEST(ExtensionInspectorTest, NetscapeMicrosoftAndOcsp) {
  // The certificate type counts bits from the top like key usage: E0 is 1110 0000, bits 0 to 2,
  // and 01 is bit 7. Template versions are unsigned 32-bit numbers: 00 FF FF FF FF is 4294967295,
  // its leading 00 serving just as the sign, and 01 00 00 00 00 is 2^32, one too many. The minor
  // version may be missing and is then null, but the major version is required.
  checkRows({
      {"nsCertType: sslClient, sslServer, smime", "2.16.840.1.113730.1.1", der::hex("03 02 05 E0"),
       R"(["sslClient","sslServer","smime"])"},
      {"nsCertType: objectSigningCA", "2.16.840.1.113730.1.1", der::hex("03 02 00 01"),
       R"(["objectSigningCA"])"},
      {"nsCertType: not a BIT STRING", "2.16.840.1.113730.1.1", der::hex("04 01 E0"), "", "-10407"},
      {"nsComment", "2.16.840.1.113730.1.13", der::tlv(0x16, der::bytes("OpenSSL Generated")),
       R"("OpenSSL Generated")"},
      {"nsComment as UTF8String", "2.16.840.1.113730.1.13", der::tlv(0x0C, der::bytes("x")), "",
       "-10407"},
      {"ocspNoCheck", "1.3.6.1.5.5.7.48.1.5", der::null(), "null"},
      {"ocspNoCheck with contents", "1.3.6.1.5.5.7.48.1.5", der::hex("05 01 00"), "", "-1040"},
      {"template with minor version", "1.3.6.1.4.1.311.21.7",
       der::seq({der::oid("1.3.6.1.4.1.311.21.8.1.2"), der::integer("64"), der::integer("04")}),
       R"({"templateID":{"oid":"1.3.6.1.4.1.311.21.8.1.2","name":null},"majorVersion":100,"minorVersion":4})"},
      {"template without minor version", "1.3.6.1.4.1.311.21.7",
       der::seq({der::oid("1.3.6.1.4.1.311.21.8.1.2"), der::integer("00 FF FF FF FF")}),
       R"({"templateID":{"oid":"1.3.6.1.4.1.311.21.8.1.2","name":null},"majorVersion":4294967295,"minorVersion":null})"},
      {"template version beyond 32 bits", "1.3.6.1.4.1.311.21.7",
       der::seq({der::oid("1.2.3"), der::integer("01 00 00 00 00")}), "", "-10405"},
      {"template without its major version", "1.3.6.1.4.1.311.21.7", der::seq({der::oid("1.2.3")}), "",
       "-10405"},
      {"template name", "1.3.6.1.4.1.311.20.2", der::tlv(0x1E, der::hex("00 55 00 73 00 65 00 72")),
       R"("User")"},
      {"template name as UTF8String", "1.3.6.1.4.1.311.20.2", der::tlv(0x0C, der::bytes("User")), "",
       "-10407"},
  });
}

// A list of algorithm identifiers with optional parameters. An empty list is valid here, unlike
// the purposes of extended key usage.
TEST(ExtensionInspectorTest, SmimeCapabilities) {
  // Parameters are kept as one whole encoded element, so the integer 00 80 appears with its tag
  // and length as 02020080. That keeps "no parameters" (null) apart from any parameters that are
  // present.
  checkRows({
      {"with and without parameters", "1.2.840.113549.1.9.15",
       der::seq({der::seq({der::oid("2.16.840.1.101.3.4.1.42")}),
                 der::seq({der::oid("1.2.840.113549.3.2"), der::integer("00 80")})}),
       R"([{"oid":"2.16.840.1.101.3.4.1.42","name":null,"parameters":null},)"
       R"({"oid":"1.2.840.113549.3.2","name":null,"parameters":"02020080"}])"},
      {"empty", "1.2.840.113549.1.9.15", der::seq({}), "[]"},
      {"a capability without its identifier", "1.2.840.113549.1.9.15", der::seq({der::seq({})}), "",
       "at value[0]"},
  });
}

TEST(ExtensionInspectorTest, TorServiceDescriptors) {
  constexpr const char* kOid = "2.23.140.1.31";
  constexpr const char* kSha256 = "2.16.840.1.101.3.4.2.1";
  // A BIT STRING: the leading 00 says that no bits are unused, so the 32 octets give 32 * 8 = 256
  // hash bits.
  const Bytes hash = der::tlv(0x03, der::cat({der::hex("00"), Bytes(32, 0xAB)}));
  std::string hashText;
  for (int i = 0; i < 32; ++i) hashText += "ab";
  // Always encodes the address as UTF8String (0x0C). The rows that need a wrong tag or a missing
  // part therefore build their SEQUENCE by hand.
  auto descriptor = [](const std::string& uri, const Bytes& algorithm, const Bytes& bits) {
    return der::seq({der::tlv(0x0C, der::bytes(uri)), algorithm, bits});
  };
  // The bit count follows from the unused bits: 03 02 04 F0 has 8 - 4 = 4 bits, while its text
  // still shows the whole octet, f0. Absent parameters are null, but an encoded NULL is kept as
  // 0500. A missing hash is reported at the descriptor, value[0], since there is no element to
  // point to; a hash of the wrong type is reported at its own field.
  checkRows({
      {"one service, sha256 without parameters", kOid,
       der::seq({descriptor("https://3g2upl4pq6kufc4m.onion", der::algorithm(kSha256), hash)}),
       R"([{"onionURI":"https://3g2upl4pq6kufc4m.onion","algorithm":{"oid":"2.16.840.1.101.3.4.2.1",)"
       R"("name":"sha256","parameters":null},"subjectPublicKeyHash":")" + hashText + R"(","hashBits":256}])"},
      {"NULL parameters and unused bits", kOid,
       der::seq({descriptor("x.onion", der::algorithm("1.3.14.3.2.26", der::null()), der::hex("03 02 04 F0"))}),
       R"([{"onionURI":"x.onion","algorithm":{"oid":"1.3.14.3.2.26","name":"sha1","parameters":{"der":"0500"}},)"
       R"("subjectPublicKeyHash":"f0","hashBits":4}])"},
      {"no descriptor", kOid, der::seq({}), "", "-10405"},
      {"onionURI as IA5String", kOid,
       der::seq({der::seq({der::tlv(0x16, der::bytes("x.onion")), der::algorithm(kSha256), hash})}), "",
       "at value[0].onionURI"},
      {"no hash", kOid, der::seq({der::seq({der::tlv(0x0C, der::bytes("x.onion")), der::algorithm(kSha256)})}),
       "", "at value[0]"},
      {"the hash as OCTET STRING", kOid,
       der::seq({der::seq({der::tlv(0x0C, der::bytes("x.onion")), der::algorithm(kSha256), der::octets(Bytes(32, 1))})}),
       "", "at value[0].subjectPublicKeyHash"},
  });
}

// Each statement is an identifier with optional information, and the identifier decides how that
// information is read and which JSON member carries it. An unknown statement keeps its information
// as der.
TEST(ExtensionInspectorTest, QcStatements) {
  const Bytes compliance = der::seq({der::oid("0.4.0.1862.1.1")});
  // A currency is either letters or a number, and both end as text: 03 D2 becomes "978". The
  // amount is scaled by a power of ten, 27 10 with exponent 0 being 10000. The exponent may be
  // negative, FD being -3, whereas a negative retention period is refused.
  checkRows({
      {"compliance, SSCD, retention, type", "1.3.6.1.5.5.7.1.3",
       der::seq({compliance, der::seq({der::oid("0.4.0.1862.1.4")}),
                 der::seq({der::oid("0.4.0.1862.1.3"), der::integer("0F")}),
                 der::seq({der::oid("0.4.0.1862.1.6"), der::seq({der::oid("0.4.0.1862.1.6.3")})})}),
       R"([{"oid":"0.4.0.1862.1.1","name":"qcCompliance"},{"oid":"0.4.0.1862.1.4","name":"qcSSCD"},)"
       R"({"oid":"0.4.0.1862.1.3","name":"qcRetentionPeriod","retentionPeriod":15},)"
       R"({"oid":"0.4.0.1862.1.6","name":"qcType","types":[{"oid":"0.4.0.1862.1.6.3","name":"qcTypeWeb"}]}])"},
      {"limit value, alphabetic and numeric", "1.3.6.1.5.5.7.1.3",
       der::seq({der::seq({der::oid("0.4.0.1862.1.2"),
                           der::seq({der::tlv(0x13, der::bytes("EUR")), der::integer("27 10"), der::integer("00")})}),
                 der::seq({der::oid("0.4.0.1862.1.2"),
                           der::seq({der::integer("03 D2"), der::integer("01"), der::integer("FD")})})}),
       R"([{"oid":"0.4.0.1862.1.2","name":"qcLimitValue","limitValue":{"currency":"EUR","amount":10000,"exponent":0}},)"
       R"({"oid":"0.4.0.1862.1.2","name":"qcLimitValue","limitValue":{"currency":"978","amount":1,"exponent":-3}}])"},
      {"PDS", "1.3.6.1.5.5.7.1.3",
       der::seq({der::seq({der::oid("0.4.0.1862.1.5"),
                           der::seq({der::seq({der::tlv(0x16, der::bytes("https://example.com/pds")),
                                               der::tlv(0x13, der::bytes("en"))})})})}),
       R"([{"oid":"0.4.0.1862.1.5","name":"qcPDS","pds":[{"url":"https://example.com/pds","language":"en"}]}])"},
      {"semantics v2", "1.3.6.1.5.5.7.1.3",
       der::seq({der::seq({der::oid("1.3.6.1.5.5.7.11.2"),
                           der::seq({der::oid("0.4.0.194121.1.1"), der::seq({kDns})})})}),
       R"([{"oid":"1.3.6.1.5.5.7.11.2","name":"pkixQCSyntax-v2","semantics":{"identifier":"0.4.0.194121.1.1",)"
       R"("nameRegistrationAuthorities":[{"type":"dNSName","value":"example.com"}]}}])"},
      {"a statement of another kind keeps its information", "1.3.6.1.5.5.7.1.3",
       der::seq({der::seq({der::oid("1.2.3.4"), der::hex("04 01 AA")})}),
       R"([{"oid":"1.2.3.4","name":null,"der":"0401aa"}])"},
      {"empty semantics", "1.3.6.1.5.5.7.1.3",
       der::seq({der::seq({der::oid("1.3.6.1.5.5.7.11.2"), der::seq({})})}), "", "-10405"},
      {"negative retention period", "1.3.6.1.5.5.7.1.3",
       der::seq({der::seq({der::oid("0.4.0.1862.1.3"), der::integer("FF")})}), "",
       "at value[0].statementInfo"},
      {"PDS without its language", "1.3.6.1.5.5.7.1.3",
       der::seq({der::seq({der::oid("0.4.0.1862.1.5"),
                           der::seq({der::seq({der::tlv(0x16, der::bytes("https://x"))})})})}),
       "", "-10405"},
      {"not a list", "1.3.6.1.5.5.7.1.3", der::oid("1.2.3"), "", "-10407"},
  });
}

TEST(ExtensionInspectorTest, IpAddressBlocks) {
  // The address family as two octets, 1 for IPv4. A third octet, as in 00 02 01 below, is the
  // optional subsequent family; one octet alone is too short.
  const Bytes ipv4 = der::octets(der::hex("00 01"));
  checkRows({
      {"IPv4 prefixes and a range, IPv6 inherit", "1.3.6.1.5.5.7.1.7",
       der::seq({der::seq({ipv4, der::seq({der::hex("03 02 00 0A"), der::hex("03 03 04 C0 A8"),
                                           der::hex("03 01 00"),
                                           der::seq({der::hex("03 04 00 0A 00 00"), der::hex("03 03 00 0A 01")})})}),
                 der::seq({der::octets(der::hex("00 02 01")), der::null()})}),
       R"([{"afi":1,"safi":null,"inherit":false,"addresses":["10.0.0.0/8","192.160.0.0/12","0.0.0.0/0",)"
       R"("10.0.0.0-10.1.255.255"]},{"afi":2,"safi":1,"inherit":true,"addresses":null}])"},
      {"IPv6 prefix", "1.3.6.1.5.5.7.1.7",
       der::seq({der::seq({der::octets(der::hex("00 02")), der::seq({der::hex("03 05 00 20 01 0D B8")})})}),
       R"([{"afi":2,"safi":null,"inherit":false,"addresses":["2001:db8::/32"]}])"},
      {"a range's maximum filled with ones", "1.3.6.1.5.5.7.1.7",
       der::seq({der::seq({ipv4, der::seq({der::seq({der::hex("03 02 00 0A"), der::hex("03 02 04 B0")})})})}),
       R"([{"afi":1,"safi":null,"inherit":false,"addresses":["10.0.0.0-191.255.255.255"]}])"},
      {"IPv4 address of five octets", "1.3.6.1.5.5.7.1.7",
       der::seq({der::seq({ipv4, der::seq({der::hex("03 06 00 01 02 03 04 05")})})}), "",
       "at value[0].ipAddressChoice.addressesOrRanges[0]"},
      {"address family of one octet", "1.3.6.1.5.5.7.1.7",
       der::seq({der::seq({der::octets(der::hex("01")), der::null()})}), "", "at value[0].addressFamily"},
      {"an address that is an OCTET STRING", "1.3.6.1.5.5.7.1.7",
       der::seq({der::seq({ipv4, der::seq({der::hex("04 01 0A")})})}), "", "-10407"},
  });
}

// The AS numbers (0xA0) and routing domains (0xA1) are both optional. NULL inside means inherit,
// and then ids is null; a field that is absent altogether is null as a whole.
TEST(ExtensionInspectorTest, AsIdentifiers) {
  // The tags wrap a complete inner element, a NULL or a SEQUENCE, because that element's own tag
  // makes the choice. A list entry works the same way: an INTEGER is one number and a SEQUENCE a
  // range. 00 FB F0 is 64496, and its leading 00 keeps it positive.
  checkRows({
      {"ids and a range, rdi inherit", "1.3.6.1.5.5.7.1.8",
       der::seq({der::tlv(0xA0, der::seq({der::integer("00 FB F0"),
                                          der::seq({der::integer("00 FB F1"), der::integer("00 FB FE")})})),
                 der::tlv(0xA1, der::null())}),
       R"({"asnum":{"inherit":false,"ids":[64496,{"min":64497,"max":64510}]},"rdi":{"inherit":true,"ids":null}})"},
      {"asnum inherit alone", "1.3.6.1.5.5.7.1.8", der::seq({der::tlv(0xA0, der::null())}),
       R"({"asnum":{"inherit":true,"ids":null},"rdi":null})"},
      {"negative id", "1.3.6.1.5.5.7.1.8", der::seq({der::tlv(0xA0, der::seq({der::integer("FF")}))}), "",
       "at value.asnum[0]"},
      {"an id that is a string", "1.3.6.1.5.5.7.1.8",
       der::seq({der::tlv(0xA0, der::seq({der::tlv(0x0C, der::bytes("1"))}))}), "", "-10407"},
  });
}

// Each attribute holds a SET of values, so a SEQUENCE in that place must fail on its tag. An
// attribute with an empty SET is accepted, but a list with no attributes is not.
TEST(ExtensionInspectorTest, SubjectDirectoryAttributes) {
  // Strings give both a text and their encoding. A GeneralizedTime has a null value here, and its
  // der is the way to read it. Attribute names are the long form, commonName, where the
  // directoryName rows of AltNames show CN for the same identifier.
  checkRows({
      {"date of birth and two citizenships", "2.5.29.9",
       der::seq({der::seq({der::oid("1.3.6.1.5.5.7.9.1"), der::set({der::generalizedTime("19800101120000Z")})}),
                 der::seq({der::oid("1.3.6.1.5.5.7.9.4"),
                           der::set({der::tlv(0x13, der::bytes("DE")), der::tlv(0x13, der::bytes("FR"))})})}),
       R"([{"oid":"1.3.6.1.5.5.7.9.1","name":"dateOfBirth","values":[{"type":"GeneralizedTime","value":null,)"
       R"("der":"180f31393830303130313132303030305a"}]},{"oid":"1.3.6.1.5.5.7.9.4","name":"countryOfCitizenship",)"
       R"("values":[{"type":"PrintableString","value":"DE","der":"13024445"},)"
       R"({"type":"PrintableString","value":"FR","der":"13024652"}]}])"},
      {"an attribute without values", "2.5.29.9", der::seq({der::seq({der::oid("2.5.4.3"), der::set({})})}),
       R"([{"oid":"2.5.4.3","name":"commonName","values":[]}])"},
      {"empty list", "2.5.29.9", der::seq({}), "", "-10405"},
      {"values in a SEQUENCE", "2.5.29.9",
       der::seq({der::seq({der::oid("2.5.4.3"), der::seq({der::tlv(0x0C, der::bytes("x"))})})}), "", "-10407"},
  });
}

// Tests the one-line text of an otherName directly on a hand-built GeneralName, with no extension
// around it. The type identifier picks both the label and the syntax the value must have.
TEST(ExtensionInspectorTest, OtherNameTexts) {
  struct TextRow {
    const char* name;
    const char* typeId;
    Bytes value;
    const char* text;  // "" when the value is not of its type's syntax
  };
  // The string tag is part of the syntax: UPN needs UTF8String and SRVName needs IA5String, so a
  // UPN under 0x16 gives no text. A hardware module name joins its type and serial number, 0A 0B
  // becoming 0a:0b, and is refused when the serial number is missing.
  const TextRow rows[] = {
      {"UPN", "1.3.6.1.4.1.311.20.2.3", der::tlv(0x0C, der::bytes("user@example.com")), "UPN::user@example.com"},
      {"XmppAddr", "1.3.6.1.5.5.7.8.5", der::tlv(0x0C, der::bytes("romeo@example.net")),
       "XmppAddr::romeo@example.net"},
      {"SRVName", "1.3.6.1.5.5.7.8.7", der::tlv(0x16, der::bytes("_xmpp.example.net")),
       "SRVName::_xmpp.example.net"},
      {"HardwareModuleName", "1.3.6.1.5.5.7.8.4", der::seq({der::oid("1.2.3.4"), der::octets(der::hex("0A 0B"))}),
       "HardwareModuleName::1.2.3.4, 0a:0b"},
      {"UPN as IA5String", "1.3.6.1.4.1.311.20.2.3", der::tlv(0x16, der::bytes("u")), ""},
      {"HardwareModuleName without serial", "1.3.6.1.5.5.7.8.4", der::seq({der::oid("1.2.3.4")}), ""},
      {"another type", "1.2.3", der::tlv(0x0C, der::bytes("x")), ""},
  };
  for (const TextRow& row : rows) {
    SCOPED_TRACE(row.name);
    GeneralName name;
    // The three settings below stand in for the decoder: the kind, the type identifier held in
    // text, and the encoded inner value, tag and length included.
    name.kind = GeneralName::Kind::kOtherName;
    name.text = row.typeId;
    name.otherNameDer() = row.value;
    std::string text;
    // Success is expected exactly for the rows that have a text. The second check also runs after
    // a refusal, so otherNameText must not leave a partial text behind when it returns false.
    EXPECT_EQ(otherNameText(name, text), *row.text != 0);
    EXPECT_EQ(text, row.text);
  }
}

}  // namespace
}  // namespace velt::inspect
