// Hostile certificates on the whole-certificate road of velt info, ext,
// scan and Python: the inspection and its JSON document. Numbers of
// hundreds of kilobytes in every numeric field, a million tiny elements in
// every list an extension holds, every time field at its extremes. Each
// case runs under the generous time-out of its CTest test
// (tests/hostile.cmake): a conversion that costs the square of its input
// runs for minutes at a megabyte. Every input is linted as well
// (hostile/lint_every_input.h), under the same time-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "hostile/extension_shapes.h"
#include "hostile/lint_every_input.h"
#include "inspect/certificate_json.h"
#include "inspect/inspector.h"
#include "inspect/json_writer.h"
#include "inspect/value_text.h"

namespace velt {
namespace hostile {
namespace {

namespace model = velt::inspect;

// The octets a streamed document comes to; nothing is kept.
size_t gStreamed = 0;
void countPiece(std::string_view piece) { gStreamed += piece.size(); }

// Inspects der and streams its document; the model for the checks.
model::Certificate inspected(const Bytes& der) {
  model::Certificate out;
  model::DecodeError error;
  // The expectation does not stop the function: after a refused input the model is still streamed,
  // linted and returned, so the caller's checks run on whatever was filled in.
  const int32_t status = model::inspectCertificate(der.data(), der.size(), out, &error);
  EXPECT_EQ(status, 0) << error.message << " at " << error.path;
  // The counter is shared by every call in the program, so it starts again at zero here; otherwise
  // an earlier document's octets would satisfy the check below.
  gStreamed = 0;
  model::JsonWriter json(countPiece);
  json.beginObject();
  model::writeCertificateMembers(json, out, nullptr);
  json.endObject();
  json.flush();
  // A floor that catches a document which leaves the large field out: 1048576 octets of input must
  // stream more than 262144.
  EXPECT_GT(gStreamed, der.size() / 4);
  lintEveryLint(der.data(), der.size());
  return out;
}

// ---- numbers ---------------------------------------------------------------

// An identifier's contents: 1.2 and one arc of n octets.
Bytes longArcIdentifier(size_t n) {
  // The octet 0x2A is 42 = 1 * 40 + 2, the packed form of 1.2.
  Bytes contents{0x2A};
  // Every octet but the last has its high bit set, which continues the arc. The low seven bits run
  // from 1 to 127 and start at 1, so the arc never opens with 0x80, a padding octet that DER
  // forbids.
  for (size_t i = 0; i + 1 < n; ++i) contents.push_back(static_cast<uint8_t>(0x80 | (i % 0x7F + 1)));
  contents.push_back(0x01);
  return tlv(0x06, contents);
}

// An INTEGER of n content octets, positive.
Bytes longInteger(size_t n) {
  // The first octet, 0x5A, has its top bit clear, which makes the number positive, and is not
  // zero, so the encoding is minimal. It is written unconditionally, so n must be at least 1.
  Bytes contents(n, 0xA5);
  contents[0] = 0x5A;
  return tlv(0x02, contents);
}

// One row of the table below. The test passes the same n to make and to check, so check can
// compare exact lengths. Both are plain function pointers, so the lambdas that fill them cannot
// capture anything.
struct NumericField {
  const char* name;
  // The certificate with a number of about n octets in the field.
  Bytes (*make)(size_t n);
  // What the model must show of it.
  void (*check)(const model::Certificate& c, size_t n);
};

// The decimal digits of an arc of n octets of 7 bits each, within one.
size_t arcDigits(size_t n) { return static_cast<size_t>(static_cast<double>(7 * n) * 0.30103); }

// Checks the length of the arc rather than its value. For n = 204800 the estimate is 1433600 bits
// * 0.30103 = 431556 digits. The leading group of longArcIdentifier is 1, so the number has six
// bits fewer and comes to 431555 digits; that is why the lower bound allows one less.
void expectLongArc(const std::string& dotted, size_t n) {
  // Must come before the subtraction: on a text shorter than four characters, size() - 4 would
  // wrap round to a huge count.
  ASSERT_EQ(dotted.compare(0, 4, "1.2."), 0);
  const size_t digits = dotted.size() - 4;
  EXPECT_GE(digits + 1, arcDigits(n));
  EXPECT_LE(digits, arcDigits(n) + 1);
  // Nothing but digits may follow the prefix, so a second arc, a hexadecimal form or an ellipsis
  // in place of the number fails.
  EXPECT_EQ(dotted.find_first_not_of("0123456789", 4), std::string::npos);
}

// The tests address these rows by index and take their names from them, so each name must be
// unique once its spaces are underscores.
const NumericField kNumericFields[] = {
    {"serialNumber",
     [](size_t n) {
       CertParts p;
       p.serial = longInteger(n);
       return p.build();
     },
     [](const model::Certificate& c, size_t n) {
       // Two hexadecimal digits for each content octet: 204800 octets must give 409600 characters,
       // none cut off.
       EXPECT_EQ(c.serialNumber.hex.size(), 2 * n);
       // At these sizes the model must offer no decimal form at all; the hexadecimal one carries
       // the value.
       EXPECT_FALSE(c.serialNumber.decimal().has_value());
     }},
    {"DSA parameter p",
     [](size_t n) {
       CertParts p;
       // Only p is long; q = 5 and g = 2 stay tiny. The bit string holds the public key as an
       // INTEGER of 7, after the octet that counts its unused bits.
       p.publicKeyInfo =
           seq({seq({oid("1.2.840.10040.4.1"), seq({longInteger(n), integer(hex("05")),
                                                     integer(hex("02"))})}),
                bitString(hex("00 02 01 07"))});
       return p.build();
     },
     [](const model::Certificate& c, size_t n) {
       const auto* dsa = std::get_if<model::DsaParameters>(&c.subjectPublicKeyInfo.algorithm.parameters);
       ASSERT_NE(dsa, nullptr);
       EXPECT_EQ(dsa->p.hex.size(), 2 * n);
       // A short number beside the long one still gets its decimal form, so the limit applies to
       // each number and not to the whole structure.
       EXPECT_EQ(dsa->q.decimal(), "5");
     }},
    {"authorityCertSerialNumber",
     [](size_t n) {
       // The field is [2] IMPLICIT, so the tag 0x82 takes the place of the INTEGER's own tag and
       // only the contents are carried over.
       return certificateWithExtension(
           "2.5.29.35", seq({tlv(0x82, contentsOf(longInteger(n)))}));
     },
     [](const model::Certificate& c, size_t n) {
       ASSERT_EQ(c.extensions.size(), 1u);
       const auto* aki = std::get_if<model::AuthorityKeyIdentifier>(&c.extensions[0].value);
       ASSERT_NE(aki, nullptr);
       ASSERT_TRUE(aki->authorityCertSerialNumber);
       EXPECT_EQ(aki->authorityCertSerialNumber->hex.size(), 2 * n);
     }},
    {"extension identifier arc",
     [](size_t n) {
       CertParts p;
       p.extensions = extensionsField(seq({longArcIdentifier(n), octetString(hex("05 00"))}));
       return p.build();
     },
     [](const model::Certificate& c, size_t n) {
       ASSERT_EQ(c.extensions.size(), 1u);
       expectLongArc(c.extensions[0].oid, n);
     }},
    {"signature algorithm arc",
     [](size_t n) {
       CertParts p;
       p.signature = seq({longArcIdentifier(n)});
       // The algorithm stands twice in a certificate, inside the signed part and after it, and the
       // two must agree; changing one alone would make a mismatch of the input.
       p.outerAlgorithm = p.signature;
       return p.build();
     },
     [](const model::Certificate& c, size_t n) { expectLongArc(c.signatureAlgorithm.oid, n); }},
    {"attribute type arc",
     [](size_t n) {
       CertParts p;
       // A name of one RDN (the SET, 0x31) with one attribute, which the check reads back as
       // rdns[0][0].
       p.subject = tlv(0x30, tlv(0x31, seq({longArcIdentifier(n), utf8("x")})));
       return p.build();
     },
     [](const model::Certificate& c, size_t n) {
       ASSERT_EQ(c.subject.rdns.size(), 1u);
       expectLongArc(c.subject.rdns[0][0].oid, n);
     }},
    {"key purpose arc",
     [](size_t n) {
       return certificateWithExtension("2.5.29.37", seq({longArcIdentifier(n)}));
     },
     [](const model::Certificate& c, size_t n) {
       const auto* eku = std::get_if<model::ExtendedKeyUsage>(&c.extensions[0].value);
       ASSERT_NE(eku, nullptr);
       expectLongArc(eku->purposes[0].oid, n);
     }},
    {"policy identifier arc",
     [](size_t n) {
       return certificateWithExtension("2.5.29.32", seq({seq({longArcIdentifier(n)})}));
     },
     [](const model::Certificate& c, size_t n) {
       const auto* policies = std::get_if<model::CertificatePolicies>(&c.extensions[0].value);
       ASSERT_NE(policies, nullptr);
       expectLongArc(policies->policies[0].oid, n);
     }},
};

class NumericFields : public ::testing::TestWithParam<size_t> {};

// The sizes grow 5.12 times from first to last, so linear work grows as much while quadratic work
// grows about 26 times and runs into the time-out.
TEST_P(NumericFields, AtTwoHundredAndFourHundredKilobytesAndAMegabyte) {
  const NumericField& field = kNumericFields[GetParam()];
  for (const size_t n : {size_t{200} << 10, size_t{400} << 10, size_t{1} << 20}) {
    SCOPED_TRACE(std::string(field.name) + " of " + std::to_string(n) + " octets");
    const model::Certificate c = inspected(field.make(n));
    field.check(c, n);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryField, NumericFields,
                         ::testing::Range(size_t{0}, std::size(kNumericFields)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           std::string name = kNumericFields[info.param].name;
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter's name: "DSA parameter p" becomes "DSA_parameter_p".
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// ---- a million tiny elements -----------------------------------------------

constexpr size_t kMillion = 1000000;

// The number of elements the model's value holds.
size_t elementCount(const model::ExtensionValue& value) {
  // std::visit picks the overload for the type held. A type without one falls to the variadic
  // overload, the last choice in overload resolution, and counts as 1, so a new list type needs
  // its own line here or its test fails on the count. An absent optional list counts as 0.
  struct Counter {
    size_t operator()(const model::AltNames& v) const { return v.names.size(); }
    size_t operator()(const model::ExtendedKeyUsage& v) const { return v.purposes.size(); }
    size_t operator()(const model::AuthorityKeyIdentifier& v) const {
      return v.authorityCertIssuer ? v.authorityCertIssuer->size() : 0;
    }
    size_t operator()(const model::DistributionPoints& v) const { return v.points.size(); }
    size_t operator()(const model::InformationAccess& v) const { return v.descriptions.size(); }
    size_t operator()(const model::CertificatePolicies& v) const { return v.policies.size(); }
    size_t operator()(const model::PolicyMappings& v) const { return v.mappings.size(); }
    size_t operator()(const model::NameConstraints& v) const {
      return v.permitted ? v.permitted->size() : 0;
    }
    size_t operator()(const model::SignedCertificateTimestamps& v) const {
      return v.timestamps.size();
    }
    size_t operator()(const model::TlsFeature& v) const { return v.features.size(); }
    size_t operator()(const model::SubjectDirectoryAttributes& v) const {
      return v.attributes.size();
    }
    size_t operator()(const model::QcStatements& v) const { return v.statements.size(); }
    size_t operator()(const model::IpAddressBlocks& v) const {
      size_t n = 0;
      // The elements may be spread over several address families, so their addresses are added up.
      for (const model::IpAddressFamily& family : v.families) n += family.addresses.size();
      return n;
    }
    size_t operator()(const model::AsIdentifiers& v) const {
      return v.asnum ? v.asnum->ids.size() : 0;
    }
    size_t operator()(const model::SmimeCapabilities& v) const { return v.capabilities.size(); }
    size_t operator()(const model::TorServiceDescriptors& v) const { return v.hashes.size(); }
    size_t operator()(...) const { return 1; }
  };
  return std::visit(Counter(), value);
}

// The shapes that hold a long list, and subjectAltName of each kind.
struct ListShape {
  // Kept apart from shape.name because the subjectAltName kinds all share that one, while test
  // names must differ.
  std::string name;
  ExtensionShape shape;
};
// Called anew for the parameter range, for each test name and in each test, so it must give the
// same order every time for an index to mean the same shape. Shapes with no element are left out:
// they have nothing to repeat, and the test divides by the element's size.
std::vector<ListShape> listShapes() {
  std::vector<ListShape> out;
  for (const ExtensionShape& shape : extensionShapes())
    if (!shape.element.empty()) out.push_back({shape.name, shape});
  const std::vector<Bytes> kinds = tinyGeneralNames();
  for (size_t tag = 0; tag < kinds.size(); ++tag)
    out.push_back({"subjectAltName_kind" + std::to_string(tag),
                   {"subjectAltName", "2.5.29.17", kinds[tag], {}, asSequence}});
  return out;
}

class MillionElements : public ::testing::TestWithParam<size_t> {};

TEST_P(MillionElements, InOneExtension) {
  // A copy, since the vector it comes from is a temporary that is gone at the end of this
  // statement.
  const ListShape list = listShapes()[GetParam()];
  // A timestamp list is a 16-bit vector: as many as it holds.
  const size_t count = list.shape.wrap == asTimestampList
                           ? 0xFFFF / list.shape.element.size()
                           : kMillion;
  // The count is rounded down to whole elements for a timestamp list: elements of 50 octets would
  // give 65535 / 50 = 1310.
  const model::Certificate c =
      inspected(certificateWithExtension(list.shape.oid, listValue(list.shape, count)));
  ASSERT_EQ(c.extensions.size(), 1u);
  // The message after << is evaluated only when the expectation fails, which is when error holds a
  // value to dereference.
  EXPECT_FALSE(c.extensions[0].error) << *c.extensions[0].error;
  // The count must match exactly, so a list cut short or capped without an error is caught here.
  EXPECT_EQ(elementCount(c.extensions[0].value), count);
}

INSTANTIATE_TEST_SUITE_P(EveryList, MillionElements,
                         ::testing::Range(size_t{0}, listShapes().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return listShapes()[info.param].name;
                         });

// ---- times at their extremes ---------------------------------------------

TEST(TimeFields, AtTheirExtremes) {
  struct Row {
    const char* name;
    Bytes time;
    const char* text;
  };
  const std::string longFraction(100000, '9');
  // The two-digit years of UTCTime turn at 50: 50 reads as 1950 and 49 as 2049. The year 2400 has
  // a leap day because it divides by 400, unlike 2100.
  const Row rows[] = {
      {"UTCTime, first instant", utcTime("500101000000Z"), "1950-01-01T00:00:00Z"},
      {"UTCTime, last instant", utcTime("491231235959Z"), "2049-12-31T23:59:59Z"},
      {"GeneralizedTime, year 0", tlv(0x18, bytes("00000101000000Z")), "0000-01-01T00:00:00Z"},
      {"GeneralizedTime, end of 9999", tlv(0x18, bytes("99991231235959Z")),
       "9999-12-31T23:59:59Z"},
      {"GeneralizedTime, a leap day", tlv(0x18, bytes("24000229120000Z")),
       "2400-02-29T12:00:00Z"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CertParts p;
    p.validity = seq({row.time, row.time});
    const model::Certificate c = inspected(p.build());
    EXPECT_EQ(model::timeText(c.notBefore), row.text);
    EXPECT_EQ(model::timeText(c.notAfter), row.text);
    // And in the private key usage period, whose times are GeneralizedTime.
    if (row.time[0] != 0x18) continue;
    Bytes implicitTime = row.time;
    // Implicit tagging replaces just the tag octet, 0x18 by [0]; the length and the digits stay as
    // they are.
    implicitTime[0] = 0x80;
    const model::Certificate k =
        inspected(certificateWithExtension("2.5.29.16", seq({implicitTime})));
    const auto* period = std::get_if<model::PrivateKeyUsagePeriod>(&k.extensions[0].value);
    ASSERT_NE(period, nullptr);
    ASSERT_TRUE(period->notBefore);
    EXPECT_EQ(model::timeText(*period->notBefore), row.text);
  }
  // A fraction of a hundred thousand digits: kept, in time linear in it.
  CertParts p;
  p.validity = seq({tlv(0x18, bytes("20250101000000." + longFraction + "Z")),
                    tlv(0x18, bytes("20250101000000Z"))});
  model::Certificate out;
  const Bytes der = p.build();
  lintEveryLint(der.data(), der.size());
  // Either outcome is accepted, which is why inspected(), with its demand for status 0, is not
  // used here and the linter is called directly. If the time is read, all 100000 digits of the
  // fraction must be there.
  if (model::inspectCertificate(der.data(), der.size(), out, nullptr) == 0) {
    EXPECT_EQ(out.notBefore.fraction.size(), longFraction.size());
  }
}

}  // namespace
}  // namespace hostile
}  // namespace velt
