// The handle's key usage and basic constraints decoders give, for every
// extension value, what decoding the value into the tree's own types gives:
// the same code, the same integer, the same raw octets and record bytes,
// whatever the certificate's subject holds, on repeated calls and for every
// buffer size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/certificate_builder.h"
#include "support/hex.h"
#include "types/x509/certificate.h"
#include "types/x509/certificate_walk.h"
#include "types/x509/general_name.h"
#include "velt.h"

namespace velt {
namespace {

namespace der = test::der;
using der::Bytes;

int32_t size32(const Bytes& b) { return static_cast<int32_t>(b.size()); }

// The two subjects of the certificates: the default one, and one of an
// attribute of a certificate request's structures (pkiPublicationInfo),
// whose value the walk reads as its own type (such a certificate once went
// to the tree). The walk vouches for both.
enum class Subject { kPlain, kRequestStructure };

const Bytes kRequestStructureSubject =
    der::seq({der::set({der::seq({der::oid("1.3.6.1.5.5.7.5.1.3"), der::hex("30 03 02 01 00")})})});

const char* subjectName(Subject subject) {
  return subject == Subject::kPlain ? "plain subject" : "subject of a request structure";
}

Bytes certificateWith(const Bytes& extension, Subject subject) {
  der::CertificateParts parts;
  parts.extensions = der::extensions({der::extension("1.2.3.4", {}, der::hex("05 00")), extension});
  if (subject == Subject::kRequestStructure) parts.subject = kRequestStructureSubject;
  return parts.build();
}

class Handle {
 public:
  explicit Handle(const Bytes& certificate) {
    status_ = VELT_GetCertExtInit(certificate.data(), size32(certificate), nullptr, &handle_);
  }
  ~Handle() { VELT_GetCertExtFinal(handle_); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  int32_t status() const { return status_; }
  CertExtHandle* get() const { return handle_; }

 private:
  CertExtHandle* handle_ = nullptr;
  int32_t status_ = 0;
};

// What the tree makes of a key usage value: the code, the integer and the
// octets after the unused-bits octet.
struct KeyUsageOutcome {
  int32_t status = VELT_E_EXTENSION_ABSENT;
  int32_t usage = 0;
  Bytes raw;
};

KeyUsageOutcome treeKeyUsage(const Bytes& value) {
  KeyUsageOutcome out;
  KeyUsageBits bits;
  if (bits.decode(value.data(), size32(value), nullptr, kFormatBinary) != 0) return out;
  if (bits.contentLength() < 1) return out;
  out.status = VELT_OK;
  out.usage = bits.bitsAsInt();
  out.raw.assign(bits.contents() + 1, bits.contents() + bits.contentLength());
  return out;
}

// The record bytes the tree's decode gives, or none when it refuses.
struct ConstraintsOutcome {
  int32_t status = VELT_E_EXTENSION_ABSENT;
  Bytes record;
};

ConstraintsOutcome treeBasicConstraints(const Bytes& value) {
  ConstraintsOutcome out;
  BasicConstraints tree;
  if (tree.decode(value.data(), size32(value), nullptr, kFormatBinary) != 0) return out;
  BasicConstraintsRecord record;
  record.cA = tree.cA.value() != 0 ? 1 : 0;
  record.pathLength = tree.pathLenConstraint.toInt();
  const auto* p = reinterpret_cast<const uint8_t*>(&record);
  out.status = VELT_OK;
  out.record.assign(p, p + sizeof record);
  return out;
}

constexpr uint8_t kFill = 0xEE;

void expectKeyUsageAgrees(CertExtHandle* handle, const KeyUsageOutcome& expected) {
  for (int call = 0; call < 2; ++call) {
    SCOPED_TRACE(call == 0 ? "first call" : "repeated call");
    int32_t usage = 12345;
    ASSERT_EQ(VELT_GetExtKeyUsage(handle, &usage), expected.status);
    EXPECT_EQ(usage, expected.status == VELT_OK ? expected.usage : 12345);

    const int32_t n = size32(expected.raw);
    // Room given on entry: none, too little, exact, plenty, negative; and
    // the length query without a buffer.
    const int32_t rooms[] = {0, n - 1, n, n + 3, -1};
    for (int32_t room : rooms) {
      SCOPED_TRACE("room " + std::to_string(room));
      std::vector<uint8_t> buffer(static_cast<size_t>(n) + 8, kFill);
      int32_t length = room;
      const int32_t status = VELT_GetRawKeyUsage(handle, buffer.data(), &length);
      if (expected.status != VELT_OK) {
        EXPECT_EQ(status, expected.status);
        EXPECT_EQ(length, room);
        EXPECT_EQ(buffer, std::vector<uint8_t>(buffer.size(), kFill));
        continue;
      }
      const bool fits = static_cast<uint32_t>(room) >= static_cast<uint32_t>(n);
      EXPECT_EQ(status, fits ? VELT_OK : VELT_E_BUFFER_TOO_SMALL);
      EXPECT_EQ(length, n);
      std::vector<uint8_t> written(buffer.size(), kFill);
      if (fits) std::copy(expected.raw.begin(), expected.raw.end(), written.begin());
      EXPECT_EQ(buffer, written);
    }
    int32_t length = 7;
    EXPECT_EQ(VELT_GetRawKeyUsage(handle, nullptr, &length), expected.status);
    EXPECT_EQ(length, expected.status == VELT_OK ? n : 7);
  }
}

void expectBasicConstraintsAgree(CertExtHandle* handle, const ConstraintsOutcome& expected) {
  for (int call = 0; call < 2; ++call) {
    SCOPED_TRACE(call == 0 ? "first call" : "repeated call");
    // The packed record at an odd address between sentinels.
    uint8_t raw[8];
    std::memset(raw, kFill, sizeof raw);
    auto* record = reinterpret_cast<BasicConstraintsRecord*>(raw + 1);
    ASSERT_EQ(VELT_GetExtBasicConstrainits(handle, record), expected.status);
    Bytes written(raw, raw + sizeof raw);
    Bytes wanted(sizeof raw, kFill);
    if (expected.status == VELT_OK)
      std::copy(expected.record.begin(), expected.record.end(), wanted.begin() + 1);
    EXPECT_EQ(test::toHex(written), test::toHex(wanted));
  }
}

struct ValueRow {
  const char* name;
  const char* value;  // hex of the extension's value
};

// Key usage values, accepted and refused.
const ValueRow kKeyUsageValues[] = {
    {"two usages", "03 02 05 A0"},
    {"nine bits", "03 03 07 80 80"},
    {"no data octets", "03 01 00"},
    {"no unused-bits octet", "03 00"},
    {"unused-bit count beyond the data", "03 02 09 FF"},
    {"unused-bit count of 255", "03 02 FF FF"},
    {"unused-bit count with no data", "03 01 07"},
    {"more than 32 bits", "03 06 00 FF FF FF FF 80"},
    {"longer than the inline room",
     "03 13 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12"},
    {"octets after the BIT STRING", "03 02 05 A0 00 00"},
    {"length in a longer form than needed", "03 81 02 05 A0"},
    {"length in four octets", "03 84 00 00 00 02 05 A0"},
    {"length octet 0x80", "03 80 05 A0"},
    {"long-form identifier", "1F 03 02 05 A0"},
    {"truncated", "03 03 05 A0"},
    {"length beyond 31 bits", "03 84 80 00 00 00 05"},
    {"constructed form", "23 04 03 02 05 A0"},
    {"context class", "83 02 05 A0"},
    {"application class", "43 02 05 A0"},
    {"OCTET STRING", "04 02 05 A0"},
    {"identifier only", "03"},
    {"empty", ""},
};

// Basic constraints values, accepted and refused.
const ValueRow kBasicConstraintsValues[] = {
    {"empty SEQUENCE", "30 00"},
    {"cA TRUE", "30 03 01 01 FF"},
    {"cA FALSE written out", "30 03 01 01 00"},
    {"cA as 01", "30 03 01 01 01"},
    {"cA and path length", "30 06 01 01 FF 02 01 03"},
    {"path length alone", "30 03 02 01 07"},
    {"path length 256", "30 07 01 01 FF 02 02 01 00"},
    {"negative path length", "30 03 02 01 FF"},
    {"path length beyond 31 bits", "30 07 02 05 01 00 00 00 00"},
    {"path length of no octets", "30 02 02 00"},
    {"cA of two octets", "30 04 01 02 00 FF"},
    {"cA of no octets", "30 02 01 00"},
    {"components in the wrong order", "30 06 02 01 03 01 01 FF"},
    {"an element after the components", "30 08 01 01 FF 02 01 03 05 00"},
    {"octets after the SEQUENCE", "30 03 01 01 FF 00"},
    {"length in a longer form than needed", "30 81 03 01 01 FF"},
    {"truncated", "30 05 01 01 FF"},
    {"SET", "31 03 01 01 FF"},
    {"BOOLEAN", "01 01 FF"},
    {"path length 0 after cA", "30 06 01 01 FF 02 01 00"},
    {"path length 1 after cA", "30 06 01 01 FF 02 01 01"},
    {"longer than 16 octets",
     "30 10 01 01 FF 02 0B 00 00 00 00 00 00 00 00 00 00 05"},
    {"longer than 16 octets, another path length",
     "30 10 01 01 FF 02 0B 00 00 00 00 00 00 00 00 00 00 06"},
    {"long-form identifier", "3F 10 03 01 01 FF"},
    {"empty", ""},
};

TEST(DecoderAgreementTest, KeyUsage) {
  for (Subject subject : {Subject::kPlain, Subject::kRequestStructure}) {
    SCOPED_TRACE(subjectName(subject));
    for (const ValueRow& row : kKeyUsageValues) {
      SCOPED_TRACE(row.name);
      const Bytes value = der::hex(row.value);
      const Bytes certificate =
          certificateWith(der::extension("2.5.29.15", der::boolean(true), value), subject);
      CertificateWalk walk;
      ASSERT_TRUE(walkCertificate(certificate.data(), size32(certificate), &walk));
      Handle handle(certificate);
      ASSERT_EQ(handle.status(), VELT_OK);
      expectKeyUsageAgrees(handle.get(), treeKeyUsage(value));
      // The other decoder finds no basic constraints beside it.
      expectBasicConstraintsAgree(handle.get(), ConstraintsOutcome{});
    }
  }
}

// Row by row with both subjects, so that a value is also answered again on this
// thread in a handle of its own; and once more after all of them.
TEST(DecoderAgreementTest, BasicConstraints) {
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "first pass" : "second pass");
    for (const ValueRow& row : kBasicConstraintsValues) {
      SCOPED_TRACE(row.name);
      const Bytes value = der::hex(row.value);
      for (Subject subject : {Subject::kPlain, Subject::kRequestStructure}) {
        SCOPED_TRACE(subjectName(subject));
        const Bytes certificate = certificateWith(der::extension("2.5.29.19", {}, value), subject);
        Handle handle(certificate);
        ASSERT_EQ(handle.status(), VELT_OK);
        expectBasicConstraintsAgree(handle.get(), treeBasicConstraints(value));
        expectKeyUsageAgrees(handle.get(), KeyUsageOutcome{});
      }
    }
  }
}

// The identifiers are compared by their text: one written with a longer
// form of an arc than needed is still key usage or basic constraints, and
// the first of two counts.
TEST(DecoderAgreementTest, IdentifierForms) {
  struct Row {
    const char* name;
    Bytes extensions;
    KeyUsageOutcome keyUsage;
    ConstraintsOutcome constraints;
  };
  const Bytes longFormKeyUsage =
      der::seq({der::tlv(0x06, der::hex("55 1D 80 0F")), der::octets(der::hex("03 02 01 06"))});
  const Bytes longFormConstraints =
      der::seq({der::tlv(0x06, der::hex("55 80 1D 13")), der::octets(der::hex("30 03 01 01 FF"))});
  // More extensions than the walk notes as it reads (it reads a long list
  // again), with the two decoders' extensions last.
  Bytes longList;
  for (int i = 0; i < 40; ++i)
    der::append(longList, der::extension(("1.2.3." + std::to_string(i)).c_str(), {},
                                         der::hex("05 00")));
  der::append(longList, der::extension("2.5.29.19", {}, der::hex("30 06 01 01 FF 02 01 02")));
  der::append(longList, der::extension("2.5.29.15", {}, der::hex("03 02 07 80")));
  const Row rows[] = {
      {"beyond the noted extensions", longList, treeKeyUsage(der::hex("03 02 07 80")),
       treeBasicConstraints(der::hex("30 06 01 01 FF 02 01 02"))},
      {"longer forms", der::cat({longFormKeyUsage, longFormConstraints}),
       treeKeyUsage(der::hex("03 02 01 06")), treeBasicConstraints(der::hex("30 03 01 01 FF"))},
      {"first of two",
       der::cat({der::extension("2.5.29.15", {}, der::hex("03 01 00")), longFormKeyUsage,
                 der::extension("2.5.29.19", {}, der::hex("30 00")), longFormConstraints}),
       treeKeyUsage(der::hex("03 01 00")), treeBasicConstraints(der::hex("30 00"))},
      {"a refused first hides a good second",
       der::cat({der::extension("2.5.29.15", {}, der::hex("04 00")), longFormKeyUsage,
                 der::extension("2.5.29.19", {}, der::hex("01 01 FF")), longFormConstraints}),
       KeyUsageOutcome{}, ConstraintsOutcome{}},
      {"neighbours of the identifiers",
       der::cat({der::extension("2.5.29.14", {}, der::hex("03 02 01 06")),
                 der::extension("2.5.29.150", {}, der::hex("03 02 01 06")),
                 der::extension("2.5.29.1", {}, der::hex("30 00")),
                 der::extension("1.5.29.19", {}, der::hex("30 00"))}),
       KeyUsageOutcome{}, ConstraintsOutcome{}},
  };
  for (Subject subject : {Subject::kPlain, Subject::kRequestStructure}) {
    SCOPED_TRACE(subjectName(subject));
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      der::CertificateParts parts;
      parts.extensions = der::explicitTag(3, der::tlv(0x30, row.extensions));
      if (subject == Subject::kRequestStructure) parts.subject = kRequestStructureSubject;
      Handle handle(parts.build());
      ASSERT_EQ(handle.status(), VELT_OK);
      expectKeyUsageAgrees(handle.get(), row.keyUsage);
      expectBasicConstraintsAgree(handle.get(), row.constraints);
    }
  }
}

}  // namespace
}  // namespace velt
