// PKCS #10 requests through the inspection (velt/inspect/request.h): the
// fields of an openssl-made request, and a table of requests built element
// by element for the grammar's places, its errors and the extension
// request's forms.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/asn1_errors.h"
#include "velt/inspect/request.h"

namespace velt::inspect {
namespace {

// A file that cannot be opened gives an empty result and no error, so callers have to check for
// that before they inspect the octets.
Bytes readData(const char* name) {
  std::ifstream f(std::string(VELT_TEST_DATA_DIR) + "/objects/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Joins complete elements into the contents of a new one, so calls nest from the inside out.
Bytes tlv(uint8_t tag, std::initializer_list<Bytes> parts) {
  Bytes contents;
  for (const Bytes& part : parts) contents.insert(contents.end(), part.begin(), part.end());
  Bytes out{tag};
  // Contents under 128 octets get a one-octet length. Longer ones get 0x82 and two octets, high
  // one first: 300 becomes 82 01 2C. Contents must stay below 65536 octets, since higher bits are
  // dropped.
  if (contents.size() < 0x80) {
    out.push_back(static_cast<uint8_t>(contents.size()));
  } else {
    out.push_back(0x82);
    out.push_back(static_cast<uint8_t>(contents.size() >> 8));
    out.push_back(static_cast<uint8_t>(contents.size()));
  }
  out.insert(out.end(), contents.begin(), contents.end());
  return out;
}

// The first two arcs share an octet: 1 * 40 + 2 = 42 = 0x2a. The constants below are built from
// one another and are initialised in the order they are written, so each must stay after those it
// uses.
const Bytes kOid12 = {0x06, 0x01, 0x2a};  // 1.2
const Bytes kAlgorithm = tlv(0x30, {kOid12});
// The BIT STRING holds only its count of unused bits, zero, and no key bits. The requests built
// from it are still read, so these tests do not depend on a usable key.
const Bytes kKey = tlv(0x30, {kAlgorithm, {0x03, 0x01, 0x00}});
const Bytes kExtensionRequest = {0x06, 0x09, 0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x09, 0x0e};
// subjectAltName dNSName "a.example"
const Bytes kSanExtension = tlv(
    0x30, {{0x06, 0x03, 0x55, 0x1d, 0x11},
           tlv(0x04, {tlv(0x30, {{0x82, 0x09, 'a', '.', 'e', 'x', 'a', 'm', 'p', 'l', 'e'}})})});

// A request of version 0, an empty subject, the key and these attributes.
Bytes request(const Bytes& attributes) {
  // The caller passes the attributes as a whole element, tag included, which lets a row put a
  // wrong tag in that place. Version 0 is how PKCS #10 encodes v1.
  return tlv(0x30, {tlv(0x30, {{0x02, 0x01, 0x00}, {0x30, 0x00}, kKey, attributes}), kAlgorithm,
                    {0x03, 0x02, 0x00, 0xab}});
}

// Each value must be a complete element; they are joined into the SET in the order given, without
// sorting.
Bytes attribute(const Bytes& type, std::initializer_list<Bytes> values) {
  Bytes set = tlv(0x31, values);
  return tlv(0x30, {type, set});
}

TEST(RequestInspect, AnOpensslRequestsFields) {
  const Bytes der = readData("csr-ec.der");
  // Stops here when the data file could not be read, instead of reporting a refusal of empty
  // input.
  ASSERT_FALSE(der.empty());
  const Request r = inspectRequest(der.data(), der.size());
  EXPECT_EQ(r.version, 1);
  EXPECT_EQ(r.subject.rfc4514, "CN=ec request");
  EXPECT_EQ(r.subjectPublicKeyInfo.type, "EC");
  EXPECT_EQ(r.subjectPublicKeyInfo.curve, "prime256v1");
  EXPECT_EQ(r.subjectPublicKeyInfo.bits, 256);
  EXPECT_TRUE(r.attributes.empty());
  // No value means that no extension request was present. A request whose value could not be read
  // as extensions gives an empty list instead, as a later test shows.
  EXPECT_FALSE(r.extensions.has_value());
  EXPECT_EQ(r.signatureAlgorithm.oid, "1.2.840.10045.4.3.2");
  EXPECT_TRUE(r.deviations.empty());
  EXPECT_EQ(r.der, der);
  // The signed part is the outer element's first component.
  ASSERT_GT(r.info.size, 0u);
  EXPECT_EQ(r.der[r.info.offset], 0x30);
  EXPECT_LT(r.info.offset + r.info.size, r.der.size());

  const std::string json = toJson(r);
  EXPECT_EQ(json.rfind("{\"status\":\"parsed\",\"kind\":\"csr\",\"version\":1,", 0), 0u) << json;
  // With only the request given, the signature's state is unknown and is written as null. The call
  // with three arguments below supplies the result, and false must then appear as false.
  EXPECT_NE(json.find("\"signatureValid\":null"), std::string::npos);
  EXPECT_EQ(json.find("\"fingerprints\""), std::string::npos);
  Fingerprints fingerprints;
  fingerprints.sha1.assign(20, 1);
  fingerprints.sha256.assign(32, 2);
  const std::string checked = toJson(r, fingerprints, false);
  EXPECT_NE(checked.find("\"signatureValid\":false"), std::string::npos);
  EXPECT_NE(checked.find("\"fingerprints\":{\"sha1\":\"0101"), std::string::npos);
}

TEST(RequestInspect, RejectionsSayWhere) {
  struct Row {
    const char* name;
    Bytes der;
    const char* reason;
    const char* path;
  };
  // A valid request with an empty [0] element. Dropping its last two octets leaves the outer
  // length promising more than there is, which gives the "truncated" row.
  const Bytes whole = request(tlv(0xa0, {}));
  const Row rows[] = {
      {"attributes left out",
       tlv(0x30, {tlv(0x30, {{0x02, 0x01, 0x00}, {0x30, 0x00}, kKey}), kAlgorithm, {0x03, 0x01, 0x00}}),
       "missing-component", "certificationRequestInfo"},
      {"attributes as a universal SET", request(tlv(0x31, {})), "unexpected-tag",
       "certificationRequestInfo.attributes"},
      {"cut short", Bytes(whole.begin(), whole.end() - 2), "truncated", ""},
      {"an attribute without its values",
       request(tlv(0xa0, {tlv(0x30, {kOid12})})), "missing-component",
       "certificationRequestInfo.attributes[0]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Request out;
    DecodeError error;
    ASSERT_FALSE(inspectRequest(row.der.data(), row.der.size(), out, error));
    EXPECT_EQ(error.reason, row.reason);
    // Only the start of the path is compared, so the empty path of the "truncated" row accepts any
    // place. A missing component is reported at the element that should hold it, a wrong tag at
    // the component itself.
    EXPECT_EQ(error.path.rfind(row.path, 0), 0u) << error.path;
    EXPECT_NE(error.code, 0);
  }
  // Three octets reach just past the outer header, so the throwing form has to refuse them.
  EXPECT_THROW((void)inspectRequest(whole.data(), 3), DecodeError);
  Request out;
  DecodeError error;
  EXPECT_FALSE(inspectRequest(nullptr, 0, out, error));
  EXPECT_EQ(error.code, kNullArgument);
}

TEST(RequestInspect, AttributesAndTheExtensionRequest) {
  // An attribute of an unknown type whose value is no string.
  {
    const Bytes der = request(tlv(0xa0, {attribute(kOid12, {{0x02, 0x01, 0x05}})}));
    const Request r = inspectRequest(der.data(), der.size());
    ASSERT_EQ(r.attributes.size(), 1u);
    EXPECT_EQ(r.attributes[0].type.oid, "1.2");
    ASSERT_EQ(r.attributes[0].values.size(), 1u);
    const DirectoryAttributeValue& v = r.attributes[0].values[0];
    EXPECT_EQ(v.type, "INTEGER");
    EXPECT_FALSE(v.text.has_value());
    // The value is kept as an offset and size into r.der. Cutting that range out must give the
    // whole INTEGER, with tag and length.
    EXPECT_EQ(Bytes(r.der.begin() + v.der.offset, r.der.begin() + v.der.offset + v.der.size),
              (Bytes{0x02, 0x01, 0x05}));
    EXPECT_FALSE(r.extensions.has_value());
  }
  // The extensions asked for, decoded as a certificate's.
  {
    const Bytes der =
        request(tlv(0xa0, {attribute(kExtensionRequest, {tlv(0x30, {kSanExtension})})}));
    const Request r = inspectRequest(der.data(), der.size());
    ASSERT_TRUE(r.extensions.has_value());
    ASSERT_EQ(r.extensions->size(), 1u);
    EXPECT_EQ((*r.extensions)[0].name, "subjectAltName");
    // get_if gives null when the variant holds another type, so this shows that the extension was
    // decoded as names and not just recognised by its identifier.
    const auto* names = std::get_if<AltNames>(&(*r.extensions)[0].value);
    ASSERT_NE(names, nullptr);
    EXPECT_TRUE(r.deviations.empty());
  }
  // An extension request whose value is no Extensions: read, with a deviation.
  {
    const Bytes der = request(tlv(0xa0, {attribute(kExtensionRequest, {{0x02, 0x01, 0x05}})}));
    const Request r = inspectRequest(der.data(), der.size());
    // The optional is set because the attribute was there, yet the list stays empty because an
    // INTEGER is no list of extensions. The fault is recorded as a deviation and the request is
    // still read.
    ASSERT_TRUE(r.extensions.has_value());
    EXPECT_TRUE(r.extensions->empty());
    ASSERT_EQ(r.deviations.size(), 1u);
    EXPECT_EQ(r.deviations[0].code, "extension-value");
    EXPECT_EQ(r.deviations[0].path, "certificationRequestInfo.attributes[0].values[0]");
  }
  // Octets after the request.
  {
    Bytes der = request(tlv(0xa0, {}));
    // The extra octet lies outside the outer element's length, so it belongs to no component; it
    // is noted and does not cause a refusal.
    der.push_back(0);
    const Request r = inspectRequest(der.data(), der.size());
    ASSERT_EQ(r.deviations.size(), 1u);
    EXPECT_EQ(r.deviations[0].code, "trailing-data");
  }
}

}  // namespace
}  // namespace velt::inspect

namespace velt::inspect {
namespace {

// The extension request's list is checked as a certificate's extensions
// are: a second extension of a type, and a length in long form, each once.
TEST(RequestInspect, TheExtensionListsEncodingIsChecked) {
  Bytes longForm = kSanExtension;
  // The length 0x14 becomes 81 14, the same 20 octets in a longer form. The whole request has 90
  // octets of contents, so tlv writes short lengths throughout and this is the only long one.
  longForm.insert(longForm.begin() + 1, 0x81);  // 0x30 0x81 len ...
  const Bytes der = request(
      tlv(0xa0, {attribute(kExtensionRequest, {tlv(0x30, {kSanExtension, longForm})})}));
  const Request r = inspectRequest(der.data(), der.size());
  ASSERT_TRUE(r.extensions.has_value());
  EXPECT_EQ(r.extensions->size(), 2u);
  std::vector<std::string> codes;
  for (const Deviation& d : r.deviations) codes.emplace_back(d.code);
  // The comparison fixes the order as well as the number: the length is reported before the
  // duplicate. Both belong to the second extension, index 1, and both extensions stay in the list.
  EXPECT_EQ(codes, (std::vector<std::string>{"ber-length", "duplicate-extension"}));
  for (const Deviation& d : r.deviations)
    EXPECT_EQ(d.path.rfind("certificationRequestInfo.attributes[0].values[0][1]", 0), 0u) << d.path;
}

}  // namespace
}  // namespace velt::inspect
