// Every allocation failure is survived: along a full VELT_GetCertInfo call
// and a full handle session (VELT_GetCertExtInit, every VELT_GetExtAttr and
// VELT_GetExtValue, the three decoders, VELT_GetCertExtFinal), the n-th
// allocation is made to fail for every n, once alone and once with every
// later allocation failing too. The call that meets the failure returns
// -4018; every other call gives exactly what it gives without failures; and
// no block is left behind. heap_hooks.cpp replaces the allocation functions
// of this program only.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hostile/heap_hooks.h"
#include "hostile/hostile_der.h"
#include "velt.h"

namespace velt {
namespace hostile {
namespace {

constexpr int32_t kNoMemory = VELT_E_NO_MEMORY;

// Certificates whose calls allocate on many roads: names converted from
// UTF-8 and BMP strings, contents above the inline size (serial number, key
// usage bits, path length), PSS parameters built with their defaults, a long
// extension identifier, and the real certificate from OpenSSL. The summary
// reads every one in place: the first (an issuer attribute of a certificate
// request's type among them) and the third without allocating, the second
// allocating (its long UTF-8 and BMP names need more room than the stack
// gives).
std::vector<Bytes> certificates() {
  std::vector<Bytes> out;
  CertParts p;
  p.serial = integer(cat({{0x00}, Bytes(19, 0x9C)}));
  p.subject =
      name({attribute(kCountryName, printable("CN")),
            attribute(kOrganizationName, utf8("\xE4\xB8\xAD\xE6\x96\x87 \xC3\xA9t\xC3\xA9")),
            attribute(kCommonName, hex("1E 08 00 41 4E 2D 65 87 00 42"))});
  p.signature =
      seq({oid(kRsassaPss), seq({explicitTag(0, algorithm(kSha1, nullValue())),
                                 explicitTag(1, algorithm(kMgf1, algorithm(kSha1, nullValue()))),
                                 explicitTag(2, integer(hex("20")))})});
  Bytes longId{0x2B, 0x06, 0x01, 0x04, 0x01};
  for (int i = 0; i < 12; ++i) append(longId, hex("83 E8 07"));
  p.extensions = extensionsField(
      cat({extension(kKeyUsage, true, bitString(cat({{0x07}, Bytes(20, 0x80)}))),
           extension(kBasicConstraints, true,
                     seq({hex("01 01 FF"), integer(cat({{0x00}, Bytes(19, 0x01)}))})),
           seq({tlv(0x06, longId), octetString(Bytes(40, 0x61))}),
           extension(kSubjectKeyId, false, octetString(Bytes(20, 0x14)))}));
  // The summary reads RSA-PSS parameters in place, and an issuer attribute
  // of a certificate request's structures (pkiPublicationInfo) too.
  const Bytes issuer = p.issuer;
  p.issuer = name({attribute(kCountryName, printable("CN")),
                   attribute("1.3.6.1.5.5.7.5.1.3", hex("30 03 02 01 00"))});
  out.push_back(p.build());
  p.issuer = issuer;
  p.signature = CertParts().signature;
  p.outerAlgorithm = CertParts().outerAlgorithm;
  std::string longText;
  for (int i = 0; i < 200; ++i) longText += "\xE4\xB8\xAD";
  Bytes longBmp{0x1E, 0x82, 0x02, 0x58};
  for (int i = 0; i < 300; ++i) append(longBmp, hex("4E 2D"));
  p.subject = name({attribute(kCountryName, printable("CN")),
                    attribute(kOrganizationName, utf8(longText)), attribute(kCommonName, longBmp)});
  out.push_back(p.build());
  out.push_back(sampleCertificate());
  return out;
}

// The summary of der as bytes. Only the exported call itself is counted.
std::vector<uint8_t> summary(const Bytes& der, int32_t* code) {
  std::unique_ptr<CertInfoRecord> record;
  {
    heap::Paused paused;
    record = std::make_unique<CertInfoRecord>();
    std::memset(record.get(), 0xA5, sizeof *record);
  }
  *code = VELT_GetCertInfo(der.data(), static_cast<int32_t>(der.size()), record.get());
  heap::Paused paused;
  const auto* b = reinterpret_cast<const uint8_t*>(record.get());
  return std::vector<uint8_t>(b, b + sizeof *record);
}

// One step of a handle session: its code and what it wrote.
struct Step {
  std::string what;
  int32_t code;
  std::string output;
  bool operator==(const Step& o) const {
    return what == o.what && code == o.code && output == o.output;
  }
};

// A whole session, with only the exported calls counted; attemptsAfter[k]
// holds the attempts counted when step k returned. The handle is always
// released.
std::vector<Step> session(const Bytes& der, std::vector<long>* attemptsAfter) {
  std::vector<Step> steps;
  std::vector<unsigned char> value;
  {
    heap::Paused paused;
    steps.reserve(64);
    attemptsAfter->reserve(64);
    value.assign(512, 0x5A);
  }
  // Called while counting is paused.
  auto note = [&](std::string what, int32_t code, std::string output) {
    steps.push_back({std::move(what), code, std::move(output)});
    attemptsAfter->push_back(heap::attempts());
  };
  int32_t count = -7;
  CertExtHandle* const sentinel = reinterpret_cast<CertExtHandle*>(&count);
  CertExtHandle* handle = sentinel;
  const int32_t init =
      VELT_GetCertExtInit(der.data(), static_cast<int32_t>(der.size()), &count, &handle);
  {
    heap::Paused paused;
    note("init", init, std::to_string(count) + (handle == sentinel ? " unset" : " set"));
  }
  if (init != 0) return steps;
  for (int32_t i = 0; i < count; ++i) {
    char name[256];
    std::memset(name, 'x', sizeof name);
    unsigned char critical = 9;
    int32_t valueLength = -1;
    const int32_t attr = VELT_GetExtAttr(handle, i, sizeof name, name, &critical, &valueLength);
    {
      heap::Paused paused;
      note("attr " + std::to_string(i), attr,
           std::string(name, sizeof name) + std::to_string(critical) + "/" +
               std::to_string(valueLength));
    }
    std::memset(value.data(), 0x5A, value.size());
    const int32_t got =
        VELT_GetExtValue(handle, i, static_cast<uint32_t>(value.size()), value.data());
    {
      heap::Paused paused;
      note("value " + std::to_string(i), got, std::string(value.begin(), value.end()));
    }
  }
  int32_t usage = -7;
  const int32_t ku = VELT_GetExtKeyUsage(handle, &usage);
  {
    heap::Paused paused;
    note("key usage", ku, std::to_string(usage));
  }
  unsigned char raw[64];
  std::memset(raw, 0x5A, sizeof raw);
  int32_t rawLength = sizeof raw;
  const int32_t rawCode = VELT_GetRawKeyUsage(handle, raw, &rawLength);
  {
    heap::Paused paused;
    note("raw key usage", rawCode,
         std::string(reinterpret_cast<char*>(raw), sizeof raw) + std::to_string(rawLength));
  }
  BasicConstraintsRecord bc;
  std::memset(&bc, 0x5A, sizeof bc);
  const int32_t bcCode = VELT_GetExtBasicConstrainits(handle, &bc);
  {
    heap::Paused paused;
    note("basic constraints", bcCode, std::string(reinterpret_cast<char*>(&bc), sizeof bc));
  }
  const int32_t final = VELT_GetCertExtFinal(handle);
  heap::Paused paused;
  note("final", final, "");
  return steps;
}

TEST(AllocationFailures, CertInfoSurvivesEveryFailure) {
  int allocating = 0;
  for (const Bytes& der : certificates()) {
    int32_t referenceCode = 1;
    const std::vector<uint8_t> reference = summary(der, &referenceCode);
    ASSERT_EQ(referenceCode, 0);
    heap::arm(0, false);
    int32_t code = 1;
    summary(der, &code);
    const long total = heap::disarm();
    ASSERT_EQ(code, 0);
    ASSERT_EQ(heap::outstanding(), 0u) << "a call without failures left blocks behind";
    if (total > 0) ++allocating;

    for (const bool persistent : {false, true}) {
      for (long n = 1; n <= total + 1; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total) +
                     (persistent ? " and every later one" : "") + " fails");
        heap::arm(n, persistent);
        int32_t failedCode = 1;
        const std::vector<uint8_t> record = summary(der, &failedCode);
        const bool reached = heap::disarm() >= n;
        if (reached) {
          EXPECT_EQ(failedCode, kNoMemory);
        } else {
          EXPECT_EQ(failedCode, 0);
          EXPECT_TRUE(record == reference);
        }
        EXPECT_EQ(heap::outstanding(), 0u) << "blocks left behind";
        heap::forgetOutstanding();
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
  // The in-place conversions of long names allocate; the hooks must see it.
  EXPECT_EQ(allocating, 1) << "the hooks saw the allocations of " << allocating
                           << " certificates' calls";
}

TEST(AllocationFailures, HandleSessionSurvivesEveryFailure) {
  for (const Bytes& der : certificates()) {
    std::vector<long> ignored;
    const std::vector<Step> reference = session(der, &ignored);
    ASSERT_GE(reference.size(), 5u);
    ASSERT_EQ(reference[0].code, 0);
    std::vector<long> after;
    heap::arm(0, false);
    session(der, &after);
    const long total = heap::disarm();
    ASSERT_EQ(heap::outstanding(), 0u) << "a session without failures left blocks behind";

    for (const bool persistent : {false, true}) {
      for (long n = 1; n <= total + 1; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total) +
                     (persistent ? " and every later one" : "") + " fails");
        std::vector<long> attemptsAfter;
        heap::arm(n, persistent);
        const std::vector<Step> steps = session(der, &attemptsAfter);
        heap::disarm();
        long before = 0;
        for (size_t k = 0; k < steps.size(); ++k) {
          SCOPED_TRACE(steps[k].what);
          // The step that made attempt n meets the failure; with persistent
          // failures so does every later step that allocates.
          const bool failedHere =
              attemptsAfter[k] >= n && (before < n || (persistent && attemptsAfter[k] > before));
          if (failedHere) {
            EXPECT_EQ(steps[k].code, kNoMemory);
            if (k == 0) {
              EXPECT_EQ(steps[k].output, "-7 unset");
            }
          } else {
            ASSERT_LT(k, reference.size());
            EXPECT_TRUE(steps[k] == reference[k]) << "code " << steps[k].code;
          }
          before = attemptsAfter[k];
        }
        if (steps[0].code == 0) {
          EXPECT_EQ(steps.size(), reference.size());
        }
        EXPECT_EQ(heap::outstanding(), 0u) << "blocks left behind";
        heap::forgetOutstanding();
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

// Inputs the walk refuses as shapes the types do not take are answered from
// the walk alone: the tree would refuse them too, so none is built, and
// neither call allocates. Cut, changed and nested too deep, one per kind of
// fault the walk tells from the tree's rules.
TEST(AllocationFailures, MalformedCertificatesAreAnsweredWithoutATree) {
  const Bytes whole = sampleCertificate();
  CertParts shortNull;
  shortNull.signature = algorithm(kRsaEncryption, hex("05 01 00"));
  CertParts deep;
  Bytes pss = algorithm(kSha1);
  for (int i = 0; i < 14; ++i)
    pss = seq({oid(kRsassaPss), seq({explicitTag(1, seq({oid(kMgf1), pss}))})});
  deep.signature = deep.outerAlgorithm = pss;
  const struct {
    const char* what;
    Bytes der;
  } rows[] = {
      {"cut short", Bytes(whole.begin(), whole.begin() + 100)},
      {"one octet", Bytes(whole.begin(), whole.begin() + 1)},
      {"a NULL of one octet as parameters", shortNull.build()},
      {"parameters nested past the bound", deep.build()},
      {"the version a BOOLEAN",
       [] {
         CertParts p;
         p.version = explicitTag(0, hex("01 01 FF"));
         return p.build();
       }()},
  };
  // The tables made on first use (the factory's keys, the registry) are
  // made before counting.
  int32_t warm = 1;
  summary(whole, &warm);
  ASSERT_EQ(warm, 0);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    heap::arm(0, false);
    int32_t code = 1;
    summary(row.der, &code);
    CertExtHandle* handle = nullptr;
    int32_t count = -1;
    const int32_t init =
        VELT_GetCertExtInit(row.der.data(), static_cast<int32_t>(row.der.size()), &count, &handle);
    const long attempts = heap::disarm();
    EXPECT_EQ(code, VELT_E_UNDECODABLE);
    EXPECT_EQ(init, VELT_E_UNDECODABLE);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(attempts, 0);
  }
}

}  // namespace
}  // namespace hostile
}  // namespace velt
