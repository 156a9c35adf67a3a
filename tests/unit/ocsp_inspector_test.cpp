// The OCSP response's inspection: responses of each status alone, the
// rejections with their paths, and the fixtures of tests/data/ocsp (made by
// scripts/make-ocsp-fixtures.sh; their values are checked against
// python3-cryptography in tests/python/test_ocsp.py).
#include "inspect/ocsp_inspector.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/asn1_errors.h"
#include "support/der.h"
#include "support/test_files.h"
#include "velt/inspect/ocsp.h"

namespace velt::inspect {
namespace {

namespace der = velt::test::der;
using der::Bytes;

// A missing fixture is recorded as a failure, but the test goes on: gtest's ASSERT macros need a
// void function, and this one returns the octets. Callers then work with whatever data holds.
Bytes fixture(const std::string& name) {
  Bytes data;
  EXPECT_TRUE(velt::test::readFile(std::string(VELT_TEST_DATA_DIR) + "/ocsp/" + name, &data)) << name;
  return data;
}

const Bytes kBasicType = der::oid("1.3.6.1.5.5.7.48.1.1");

// OCSPResponse with responseBytes of the basic type holding octets.
Bytes withBasicOctets(const Bytes& octets) {
  // 0a 01 00 is the ENUMERATED 0, successful; 0xA0 is the explicit [0] around responseBytes. The
  // lengths are computed around octets whatever they hold, so damage in them stays inside the
  // OCTET STRING.
  return der::seq({der::hex("0a 01 00"), der::tlv(0xA0, der::seq({kBasicType, der::tlv(0x04, octets)}))});
}

// The BasicOCSPResponse of a fixture: it ends the input, and starts four
// octets (30 82 and a two-octet length) before its first element.
Bytes basicOf(const Bytes& response) {
  OcspResponse r;
  EXPECT_EQ(inspectOcsp(response.data(), response.size(), r, nullptr), 0);
  // The offset counts from the start of the response and points at the header of tbsResponseData.
  // Going back four fits only a basic response of 256 to 65535 octets, whose length takes two
  // octets; the next two checks catch another header form.
  const size_t start = r.tbsResponseData.offset - 4;
  EXPECT_EQ(response[start], 0x30);
  EXPECT_EQ(response[start + 1], 0x82);
  return Bytes(response.begin() + static_cast<std::ptrdiff_t>(start), response.end());
}

TEST(OcspInspection, StatusAlone) {
  struct Row {
    int status;
    const char* name;
  };
  // 4 and 9 have no name, yet the response still parses; the empty string selects the numeric form
  // in the expected JSON below.
  const Row rows[] = {{0, "successful"}, {1, "malformedRequest"}, {2, "internalError"},
                      {3, "tryLater"},   {5, "sigRequired"},      {6, "unauthorized"},
                      {4, ""},           {9, ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.status);
    const Bytes der = der::seq({der::tlv(0x0A, Bytes{static_cast<uint8_t>(row.status)})});
    OcspResponse out;
    DecodeError error;
    ASSERT_EQ(inspectOcsp(der.data(), der.size(), out, &error), 0) << error.message;
    EXPECT_EQ(out.responseStatus, row.status);
    EXPECT_EQ(out.responseStatusName, row.name);
    EXPECT_FALSE(out.basic);
    EXPECT_FALSE(out.responseType);
    EXPECT_EQ(out.der, der);
    const std::string json = toJson(out);
    // A status without a name is written as a bare number: 3 gives "tryLater" in quotes, 4 gives
    // 4. The comparison is of the whole text, so a new key or a changed key order in toJson fails
    // here.
    const std::string status = row.name[0] ? std::string("\"") + row.name + "\"" : std::to_string(row.status);
    EXPECT_EQ(json, R"({"status":"parsed","kind":"ocsp-response","responseStatus":)" + status +
                        R"(,"responseType":null,"deviations":[]})");
  }
}

// A response type other than the basic one: its octets are not read.
TEST(OcspInspection, OtherResponseTypeKeptUnread) {
  // The single octet ff is no complete DER element, so a result of 0 shows that the content was
  // not decoded.
  const Bytes der = der::seq({der::hex("0a 01 00"),
                              der::tlv(0xA0, der::seq({der::oid("1.2.3.4"), der::hex("04 01 ff")}))});
  OcspResponse out;
  ASSERT_EQ(inspectOcsp(der.data(), der.size(), out, nullptr), 0);
  ASSERT_TRUE(out.responseType);
  EXPECT_EQ(out.responseType->oid, "1.2.3.4");
  EXPECT_FALSE(out.basic);
}

TEST(OcspInspection, Rejections) {
  struct Row {
    const char* name;
    Bytes der;
    int32_t code;
    // What error.path must begin with, not the full path.
    const char* path;
  };
  const Bytes basic = basicOf(fixture("good-by-ca.der"));
  // In the first row the header announces three octets and two follow. In the last, the 200 octets
  // are wrapped again with matching outer lengths, so just the inner SEQUENCE runs past its end
  // and the error lies under responseBytes.response.
  const Row rows[] = {
      {"truncated", der::hex("30 03 0a 01"), kMalformed, ""},
      {"status an INTEGER", der::hex("30 03 02 01 00"), kUnexpectedTag, "responseStatus"},
      {"responseBytes without its octets", der::seq({der::hex("0a 01 00"), der::tlv(0xA0, der::seq({kBasicType}))}),
       kMalformed, "responseBytes"},
      {"basic octets that are a NULL", withBasicOctets(der::hex("05 00")), kUnexpectedTag,
       "responseBytes.response"},
      {"basic response cut short", withBasicOctets(Bytes(basic.begin(), basic.begin() + 200)),
       kMalformed, "responseBytes.response"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OcspResponse out;
    DecodeError error;
    EXPECT_EQ(inspectOcsp(row.der.data(), row.der.size(), out, &error), row.code);
    EXPECT_EQ(error.code, row.code);
    // rfind from position 0 can match only at the start, so this is a prefix test: a deeper path
    // passes too, and the empty path of the truncated row accepts any.
    EXPECT_EQ(error.path.rfind(row.path, 0), 0u) << error.path;
    EXPECT_FALSE(error.message.empty());
  }
  OcspResponse out;
  DecodeError error;
  EXPECT_EQ(inspectOcsp(nullptr, 0, out, &error), kNullArgument);
  // The interface's two forms.
  const Bytes bad = der::hex("30 03 02 01 00");
  // With out and error the call reports failure by returning false; without them it throws the
  // DecodeError.
  EXPECT_FALSE(inspectOcspResponse(bad.data(), bad.size(), out, error));
  EXPECT_THROW(inspectOcspResponse(bad.data(), bad.size()), DecodeError);
}

TEST(OcspInspection, ThreeStatusesByTheResponder) {
  const Bytes der = fixture("three-by-responder.der");
  const OcspResponse r = inspectOcspResponse(der.data(), der.size());
  EXPECT_EQ(r.responseStatusName, "successful");
  ASSERT_TRUE(r.basic);
  // Version 1 is encoded as the INTEGER 0, which is also the default; the reported number counts
  // from one.
  EXPECT_EQ(r.version, 1);
  // A responder is identified by name or by key hash, never both. The hash is SHA-1, hence 20
  // octets.
  EXPECT_FALSE(r.responderName);
  ASSERT_TRUE(r.responderKeyHash);
  EXPECT_EQ(r.responderKeyHash->size(), 20u);
  ASSERT_EQ(r.responses.size(), 3u);
  // The checks go by position, so they rely on the order of the entries in the fixture.
  EXPECT_EQ(r.responses[0].status, OcspSingleResponse::Status::kGood);
  EXPECT_EQ(r.responses[1].status, OcspSingleResponse::Status::kRevoked);
  EXPECT_EQ(r.responses[2].status, OcspSingleResponse::Status::kUnknown);
  EXPECT_EQ(r.responses[0].certId.serialNumber.hex, "1001");
  EXPECT_EQ(r.responses[0].certId.hashAlgorithm.name, "sha1");
  // The optional must be known to be set before it is dereferenced, so this is an ASSERT.
  ASSERT_TRUE(r.responses[1].revocationReason);
  EXPECT_EQ(*r.responses[1].revocationReason, 1);
  EXPECT_EQ(r.responses[1].revocationReasonName, "keyCompromise");
  ASSERT_TRUE(r.responses[1].revocationTime);
  EXPECT_EQ(r.responses[1].revocationTime->unixSeconds, 1767225600);  // 2026-01-01
  EXPECT_FALSE(r.responses[0].revocationTime);
  EXPECT_TRUE(r.responses[0].nextUpdate);
  EXPECT_TRUE(r.responseExtensions.empty());
  EXPECT_EQ(r.signatureAlgorithm.name, "ecdsa-with-SHA256");
  ASSERT_EQ(r.certificates.size(), 1u);
  EXPECT_EQ(r.certificates[0].subject.rfc4514, "CN=responder,O=Velt Test,C=DE");
  EXPECT_TRUE(r.deviations.empty());
  // The signed part: the basic response's first element, inside der.
  ASSERT_NE(r.tbsResponseData.size, 0u);
  // The offset indexes r.der and includes the SEQUENCE header. The end must fall strictly before
  // the end of der, because the signature algorithm and signature follow the signed part.
  EXPECT_EQ(r.der[r.tbsResponseData.offset], 0x30);
  EXPECT_LT(r.tbsResponseData.offset + r.tbsResponseData.size, r.der.size());
  EXPECT_EQ(r.der, der);
}

TEST(OcspInspection, NonceAndNameOfTheCa) {
  const Bytes der = fixture("good-by-ca.der");
  const OcspResponse r = inspectOcspResponse(der.data(), der.size());
  ASSERT_TRUE(r.responderName);
  EXPECT_EQ(r.responderName->rfc4514, "CN=Velt OCSP Test CA,O=Velt Test,C=DE");
  ASSERT_EQ(r.responseExtensions.size(), 1u);
  EXPECT_EQ(r.responseExtensions[0].name, "ocspNonce");
  EXPECT_GE(r.responseExtensions[0].offset, 0);
  // 0x04 rather than 0x30: der begins at an OCTET STRING, not at the Extension SEQUENCE around it.
  EXPECT_EQ(r.responseExtensions[0].der[0], 0x04);
  const std::string json = toJson(r);
  // Just the beginning is compared, as the rest depends on the fixture's values; the next check
  // finds the certificate nested as an object with its own kind.
  EXPECT_EQ(json.rfind(R"({"status":"parsed","kind":"ocsp-response","responseStatus":"successful",)", 0), 0u);
  EXPECT_NE(json.find(R"("certificates":[{"kind":"certificate",)"), std::string::npos);
}

// Octets after the response, and after the basic response inside its
// OCTET STRING: read, and noted.
TEST(OcspInspection, TrailingOctetsNoted) {
  Bytes der = fixture("revoked-sha256.der");
  // The outer length is left as it was, so the response ends two octets before the input does, and
  // the deviation's offset is size - 2.
  der.push_back(0);
  der.push_back(0);
  OcspResponse r;
  ASSERT_EQ(inspectOcsp(der.data(), der.size(), r, nullptr), 0);
  ASSERT_EQ(r.deviations.size(), 1u);
  EXPECT_EQ(r.deviations[0].code, "trailing-data");
  EXPECT_EQ(r.deviations[0].offset, static_cast<int64_t>(der.size() - 2));
  EXPECT_EQ(r.responses[0].certId.hashAlgorithm.name, "sha256");

  const Bytes basic = basicOf(fixture("revoked-sha256.der"));
  // Here the OCTET STRING's length covers the added NULL, so nothing trails the outer response and
  // one deviation is expected, with the inner path. Its offset still counts from the start of the
  // whole input: the NULL is the last two octets, giving size - 2.
  const Bytes padded = withBasicOctets(der::cat({basic, der::hex("05 00")}));
  OcspResponse p;
  ASSERT_EQ(inspectOcsp(padded.data(), padded.size(), p, nullptr), 0);
  ASSERT_EQ(p.deviations.size(), 1u);
  EXPECT_EQ(p.deviations[0].code, "trailing-data");
  EXPECT_EQ(p.deviations[0].path, "responseBytes.response");
  EXPECT_EQ(p.deviations[0].offset, static_cast<int64_t>(padded.size() - 2));
  EXPECT_EQ(p.responses.size(), 1u);
}

}  // namespace
}  // namespace velt::inspect
