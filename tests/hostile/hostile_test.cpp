// Hostile inputs through the exported functions: one table row per class of
// malformed or extreme certificate, each with the exact code of
// VELT_GetCertInfo and VELT_GetCertExtInit. On failure nothing may be
// written (a record filled with a pattern comes back unchanged); on success
// the record must be well formed, and a second call must give the same code
// and the same record. Every truncation and every single-octet change of a
// real certificate must give a deterministic code without a crash. Every
// input is linted as well (hostile/lint_every_input.h).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hostile/hostile_der.h"
#include "hostile/lint_every_input.h"
#include "support/hex.h"
#include "velt.h"

namespace velt {
namespace hostile {
namespace {

// The fill is neither 0 nor 1, so in a flag, a count or a zero-padded text field an octet the
// library left alone can be told from one it wrote.
constexpr uint8_t kPattern = 0xA5;
constexpr int32_t kCountPattern = 0x5A5A5A5A;

using InfoCheck = std::function<void(const CertInfoRecord&)>;
using HandleCheck = std::function<void(CertExtHandle*, int32_t count)>;

// The fill covers the whole object, padding included, so two records filled by separate calls can
// be compared with memcmp over sizeof: octets that neither call writes hold the same pattern in
// both.
std::unique_ptr<CertInfoRecord> patternRecord() {
  auto record = std::make_unique<CertInfoRecord>();
  std::memset(record.get(), kPattern, sizeof *record);
  return record;
}

// An empty range counts as a match. A public key that fills all 1024 octets depends on this, since
// no octet is left after it to check.
bool allBytes(const void* p, size_t n, uint8_t value) {
  const auto* b = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i] != value) return false;
  return true;
}

// A text field: zero-terminated inside its size, zero after the terminator.
void expectTextField(const char* field, size_t size, const char* what) {
  // The search is bounded by the field size, so a missing terminator is reported rather than run
  // past. The ASSERT leaves only this helper: the caller goes on with the next field and then with
  // the row's own check.
  const void* end = std::memchr(field, 0, size);
  ASSERT_NE(end, nullptr) << what << " is not terminated";
  // used is the index of the terminator, and the check starts there. For "12 34" that is index 5,
  // so octets 5 up to the end of the field must all be zero; text left over from a longer value
  // would show up here.
  const size_t used = static_cast<size_t>(static_cast<const char*>(end) - field);
  EXPECT_TRUE(allBytes(field + used, size - used, 0)) << what << " has bytes after its end";
}

void expectNameRecord(const NameRecord& name, const char* what) {
  // The record is viewed as 17 slots of 256 octets, 4352 in all, whatever the member names are.
  // The view holds only while NameRecord is a plain run of such arrays, so a change of its layout
  // must be matched here, in the loop bound and in the slot numbers below.
  const char(*slots)[256] = reinterpret_cast<const char(*)[256]>(&name);
  for (int s = 0; s < 17; ++s) {
    SCOPED_TRACE(std::string(what) + " slot " + std::to_string(s));
    expectTextField(slots[s], 256, "slot");
    // These slots must be zero throughout, which is stricter than being a terminated text: an
    // empty string with the fill pattern behind it would already fail above, and any text at all
    // fails here.
    const bool reserved = s == 6 || s == 7 || s == 9 || s == 11 || s == 12 || s == 13 || s == 15;
    if (reserved) {
      EXPECT_TRUE(allBytes(slots[s], 256, 0)) << "reserved slot written";
    }
  }
}

// Everything a filled record promises, whatever the certificate held.
void expectWellFormed(const CertInfoRecord& r) {
  // Each size is taken from the member itself, so the members must stay arrays; a pointer member
  // would shrink the check to the size of the pointer without any message.
  expectTextField(r.serialNumber, sizeof r.serialNumber, "serialNumber");
  expectTextField(r.signatureAlgorithm, sizeof r.signatureAlgorithm, "signatureAlgorithm");
  expectTextField(r.notBefore, sizeof r.notBefore, "notBefore");
  expectTextField(r.notAfter, sizeof r.notAfter, "notAfter");
  expectTextField(r.publicKeyAlgorithm, sizeof r.publicKeyAlgorithm, "publicKeyAlgorithm");
  expectNameRecord(r.issuer, "issuer");
  expectNameRecord(r.subject, "subject");
  // The range is asserted before the length is used for pointer arithmetic. A negative length
  // would point before the array and turn into a huge count when converted to size_t, so the
  // function has to stop here instead of only noting the failure.
  ASSERT_GE(r.publicKeyLength, 0);
  ASSERT_LE(r.publicKeyLength, 1024);
  EXPECT_TRUE(allBytes(r.publicKey + r.publicKeyLength,
                       sizeof r.publicKey - static_cast<size_t>(r.publicKeyLength), 0));
  // Kind 0 is a legitimate answer for both fields. The table's signature algorithm of 3000 arcs,
  // for instance, expects kind 0 together with an empty algorithm name and a successful code.
  EXPECT_TRUE(r.signatureAlgorithmKind >= 0 && r.signatureAlgorithmKind <= 2);
  EXPECT_TRUE(r.publicKeyAlgorithmKind == 0 || r.publicKeyAlgorithmKind == 3);
}

// Reads every extension of an open handle and runs the three decoders; every
// answer must be one of the codes the function can give, with its outputs
// sound.
void walkExtensions(CertExtHandle* handle, int32_t count) {
  // count must be the one the same VELT_GetCertExtInit call returned with this handle. A failed
  // ASSERT leaves the function before the three decoders have run, but the handle stays open and
  // the caller still closes it.
  for (int32_t i = 0; i < count; ++i) {
    char name[512];
    // Both start values are ones the checks below refuse (0x77 is neither 0 nor 1, and -1 is less
    // than 2), so an output that the call forgot to write is reported.
    unsigned char critical = 0x77;
    int32_t valueLength = -1;
    // A name that does not fit the 512 octets is no failure: the call still gives 0, with
    // "unknown" as the name, as the row with an extension identifier of 3000 arcs shows. So 0 can
    // be asserted for every extension here.
    ASSERT_EQ(VELT_GetExtAttr(handle, i, sizeof name, name, &critical, &valueLength), 0);
    ASSERT_NE(std::memchr(name, 0, sizeof name), nullptr);
    EXPECT_TRUE(critical == 0 || critical == 1);
    // The value comes back as a whole OCTET STRING element, header included, so an empty one still
    // takes two octets, 04 00. The assertion also keeps the subtraction of 1 below from wrapping
    // around when it is made unsigned.
    ASSERT_GE(valueLength, 2);
    // The buffer is one octet longer than the value, and that last octet keeps the pattern as a
    // guard against writing too far.
    std::vector<unsigned char> value(static_cast<size_t>(valueLength) + 1, kPattern);
    // The short size comes first, while the buffer is still untouched, so that a partial copy made
    // before the refusal would be seen. For a value of 4 octets the call is offered 3 and must
    // leave all 5 octets of the buffer as they were.
    EXPECT_EQ(VELT_GetExtValue(handle, i, static_cast<uint32_t>(valueLength) - 1, value.data()),
              VELT_E_BUFFER_TOO_SMALL);
    EXPECT_TRUE(allBytes(value.data(), value.size(), kPattern));
    ASSERT_EQ(VELT_GetExtValue(handle, i, static_cast<uint32_t>(valueLength), value.data()), 0);
    EXPECT_EQ(value[0], 0x04);
    EXPECT_EQ(value.back(), kPattern) << "written past the value";
  }
  int32_t usage = kCountPattern;
  const int32_t ku = VELT_GetExtKeyUsage(handle, &usage);
  // Whether the key usage decodes depends on the certificate, so both codes are accepted. What is
  // fixed is the pairing: when the extension is reported absent, the caller's variable keeps its
  // old value.
  EXPECT_TRUE(ku == 0 || (ku == VELT_E_EXTENSION_ABSENT && usage == kCountPattern)) << ku;
  unsigned char raw[64];
  // The length is both input and output: it goes in as the room in raw and comes back as the
  // number of data octets. A key usage with more than 64 data octets may therefore give the
  // too-small code here.
  int32_t rawLength = sizeof raw;
  const int32_t rawCode = VELT_GetRawKeyUsage(handle, raw, &rawLength);
  EXPECT_TRUE(rawCode == 0 || rawCode == VELT_E_EXTENSION_ABSENT ||
              rawCode == VELT_E_BUFFER_TOO_SMALL)
      << rawCode;
  BasicConstraintsRecord bc;
  // The whole record is filled first so that an absent or undecodable extension can be shown to
  // have written no octet of it, not even part of the record before giving up.
  std::memset(&bc, kPattern, sizeof bc);
  const int32_t bcCode = VELT_GetExtBasicConstrainits(handle, &bc);
  EXPECT_TRUE(bcCode == 0 ||
              (bcCode == VELT_E_EXTENSION_ABSENT && allBytes(&bc, sizeof bc, kPattern)))
      << bcCode;
  if (bcCode == 0) {
    EXPECT_TRUE(bc.cA == 0 || bc.cA == 1);
  }
}

// Both calls on one input, twice each. Returns the GetCertInfo code.
int32_t runBoth(const uint8_t* data, int32_t length, int32_t expectInfo, int32_t expectInit,
                const InfoCheck& infoCheck = nullptr, const HandleCheck& handleCheck = nullptr) {
  // The linter takes a size_t, so a length of zero or less is kept from it; -1 would become the
  // largest possible size. Such inputs still go through both exported functions below.
  if (length > 0) lintEveryLint(data, static_cast<size_t>(length));
  auto first = patternRecord();
  const int32_t info = VELT_GetCertInfo(data, length, first.get());
  EXPECT_EQ(info, expectInfo);
  // Only these two codes promise an untouched record. VELT_E_BUFFER_TOO_SMALL takes the other
  // branch: the field that did not fit is left empty, the others are filled, and the record is
  // checked like a successful one, including the row's own check.
  if (info == VELT_E_UNDECODABLE || info == VELT_E_NULL_ARGUMENT) {
    EXPECT_TRUE(allBytes(first.get(), sizeof *first, kPattern)) << "record written on failure";
  } else {
    expectWellFormed(*first);
    if (infoCheck) infoCheck(*first);
  }
  // The second call gets a fresh record with the same fill, not the first one again, so the
  // comparison covers written and unwritten octets alike. State kept between calls or
  // uninitialised memory copied into the record would appear as a difference.
  auto second = patternRecord();
  EXPECT_EQ(VELT_GetCertInfo(data, length, second.get()), info) << "second call differs";
  EXPECT_EQ(std::memcmp(first.get(), second.get(), sizeof *first), 0) << "second record differs";

  for (int round = 0; round < 2; ++round) {
    int32_t count = kCountPattern;
    // The address of count serves only as a recognisable non-null value for the handle and is
    // never used as a handle: after a failure it must still be there, and the loop goes on to the
    // next round without closing anything.
    CertExtHandle* const sentinel = reinterpret_cast<CertExtHandle*>(&count);
    CertExtHandle* handle = sentinel;
    const int32_t init = VELT_GetCertExtInit(data, length, &count, &handle);
    EXPECT_EQ(init, expectInit) << "round " << round;
    if (init != 0) {
      EXPECT_EQ(count, kCountPattern) << "count written on failure";
      EXPECT_EQ(handle, sentinel) << "handle written on failure";
      continue;
    }
    EXPECT_GE(count, 0);
    // The walk and the row's check need only one open handle. The second round repeats opening and
    // closing, which shows that the code does not depend on the call before it.
    if (round == 0) {
      walkExtensions(handle, count);
      if (handleCheck) handleCheck(handle, count);
    }
    // Closing comes last in the round, after everything that reads through the handle, and happens
    // also when the walk or the row's check has reported a failure, since their ASSERTs return
    // only from themselves.
    EXPECT_EQ(VELT_GetCertExtFinal(handle), 0);
  }
  return info;
}

// The exported functions take a signed 32-bit length, so the input must be shorter than 2^31
// octets. The row with an extension of 2^24 + 1 octets is still far below that.
int32_t runBoth(const Bytes& der, int32_t expectInfo, int32_t expectInit,
                const InfoCheck& infoCheck = nullptr, const HandleCheck& handleCheck = nullptr) {
  return runBoth(der.data(), static_cast<int32_t>(der.size()), expectInfo, expectInit, infoCheck,
                 handleCheck);
}

// The certificate with one part replaced.
template <typename Edit>
Bytes certWith(Edit edit) {
  // The edit changes encoded components, and build then wraps them with freshly computed lengths.
  // A false length inside one component is thus surrounded by correct ones, and a refusal can be
  // traced to the component that was replaced.
  CertParts parts;
  edit(parts);
  return parts.build();
}

// value is a complete element, header included, and is placed as it stands, so callers can pass
// strings with a wrong length or an odd string type.
Bytes cnName(const Bytes& value) { return name({attribute(kCommonName, value)}); }

// The certificate whose outer header is written as given.
Bytes withOuterHeader(const Bytes& identifier, const Bytes& length) {
  // The contents are those of the intact certificate and the given header is not checked against
  // them. Only the header decides the result, which is how a row can pair valid contents with a
  // length of 2^31 - 1.
  return cat({identifier, length, contentsOf(CertParts().build())});
}

// The content length of the builder's certificate.
size_t certContentLength() { return contentsOf(CertParts().build()).size(); }

// Big-endian octets of n in exactly count octets.
Bytes bigEndian(uint64_t n, int count) {
  Bytes out(static_cast<size_t>(count));
  // The octets are filled from the last to the first while n is shifted down: 0x0203 in four
  // octets becomes 00 00 02 03. A number that needs more than count octets loses its high ones.
  for (int i = count - 1; i >= 0; --i, n >>= 8)
    out[static_cast<size_t>(i)] = static_cast<uint8_t>(n);
  return out;
}

void expectCommonName(const CertInfoRecord& r, const char* cn) {
  EXPECT_STREQ(r.subject.commonName, cn);
}

// ---- deep nesting ------------------------------------------------------

constexpr size_t kDeep = 100000;

// AlgorithmIdentifier{PSS, {maskGenAlgorithm [1] AlgorithmIdentifier{MGF1,
// AlgorithmIdentifier{PSS, ...}}}} down to SHA-1.
Bytes pssChain(size_t levels) {
  // One level is four nested elements: the PSS algorithm, its parameters, the [1] tag and the MGF1
  // algorithm, whose parameters are the next level. 100000 levels are therefore 400000 elements
  // deep, and the SHA-1 algorithm ends up as the parameters of the innermost MGF1.
  const std::vector<Frame> unit = {
      {0x30, oid(kRsassaPss), {}}, {0x30, {}, {}}, {0xA1, {}, {}}, {0x30, oid(kMgf1), {}}};
  return nested(unit, levels, algorithm(kSha1, nullValue()));
}

// AlgorithmIdentifier{PBES2, {keyDerivationFunc AlgorithmIdentifier{PBKDF2,
// {salt, iterationCount, prf AlgorithmIdentifier{PBES2, ...}}},
// encryptionScheme}} down to an hmacWithSHA1 prf.
Bytes pbes2Chain(size_t levels) {
  const Bytes encryptionScheme = algorithm(kDesEde3Cbc, octetString(Bytes(8, 0x11)));
  // The encryption scheme stands in the after part of its frame, so it follows the complete inner
  // chain. At each level a decoder has to come back from the nested key derivation and go on
  // reading, which a chain nested only at the end would not ask of it.
  const std::vector<Frame> unit = {
      {0x30, oid(kPbes2), {}},
      {0x30, {}, encryptionScheme},
      {0x30, oid(kPbkdf2), {}},
      {0x30, cat({octetString(Bytes(8, 0x22)), integer(hex("08 00"))}), {}}};
  return nested(unit, levels, algorithm("1.2.840.113549.2.7", nullValue()));
}

// Name{RDN{AttributeTypeAndValue{id-regInfo-certReq, CertRequest{certReqId,
// CertTemplate{subject [5] Name{...}}}}}} down to a name with a common name.
Bytes certRequestChain(size_t levels) {
  // Six elements make one level, from the Name down to the [5] tag that holds the next Name. The
  // common name at the core belongs to the innermost Name only, so the row with two levels expects
  // an empty common name in the record.
  const std::vector<Frame> unit = {{0x30, {}, {}},
                                   {0x31, {}, {}},
                                   {0x30, oid(kRegInfoCertReq), {}},
                                   {0x30, integer(hex("00")), {}},
                                   {0x30, {}, {}},
                                   {0xA5, {}, {}}};
  return nested(unit, levels, cnName(utf8("inner")));
}

Bytes plainSequences(size_t levels) { return nested({{0x30, {}, {}}}, levels, hex("05 00")); }

// ---- the table ---------------------------------------------------------

struct Row {
  const char* name;
  // The input is built when the row runs, not when the table is made, so the megabyte inputs do
  // not all exist at once. The function runs after hostileRows has returned and must own whatever
  // it captures.
  std::function<Bytes()> make;
  int32_t info;  // VELT_GetCertInfo
  int32_t init;  // VELT_GetCertExtInit
  // This check also runs when the expected code is the too-small one, because the record is filled
  // then as well. The handle check below runs once, in the first round, and only if the handle
  // opened.
  InfoCheck infoCheck = nullptr;
  HandleCheck handleCheck = nullptr;
};

constexpr int32_t kOk = VELT_OK;
constexpr int32_t kBad = VELT_E_UNDECODABLE;
constexpr int32_t kTooSmall = VELT_E_BUFFER_TOO_SMALL;

// The rows are independent of each other and their order carries no meaning. The two codes of a
// row may differ: a field too large for the fixed record gives kTooSmall from VELT_GetCertInfo,
// while the extensions of the same certificate still open with kOk.
std::vector<Row> hostileRows() {
  std::vector<Row> rows;
  auto add = [&rows](Row row) { rows.push_back(std::move(row)); };

  add({"the builder's certificate", [] { return CertParts().build(); }, kOk, kOk,
       [](const CertInfoRecord& r) {
         expectCommonName(r, "hostile.example");
         EXPECT_EQ(r.version, 2);
         EXPECT_STREQ(r.serialNumber, "12 34");
         // The key is counted without the unused-bits octet of the BIT STRING. A modulus of 128
         // octets gains a leading zero and a 3-octet header, 132; the exponent takes 5; the
         // SEQUENCE header 3 more: 140.
         EXPECT_EQ(r.publicKeyLength, 140);
         EXPECT_EQ(r.publicKeyAlgorithmKind, 3);
       },
       [](CertExtHandle*, int32_t count) { EXPECT_EQ(count, 2); }});
  add({"the OpenSSL certificate", sampleCertificate, kOk, kOk,
       [](const CertInfoRecord& r) { expectCommonName(r, "hostile.example"); },
       [](CertExtHandle*, int32_t count) { EXPECT_EQ(count, 4); }});

  // Lengths with the top bit set and lengths near 2^31: never a length the
  // input could hold.
  add({"outer length 84 80 00 00 00", [] { return withOuterHeader({0x30}, hex("84 80 00 00 00")); },
       kBad, kBad});
  add({"outer length 84 FF FF FF FF", [] { return withOuterHeader({0x30}, hex("84 FF FF FF FF")); },
       kBad, kBad});
  add({"outer length 2^31 - 1", [] { return withOuterHeader({0x30}, hex("84 7F FF FF FF")); }, kBad,
       kBad});
  // With the 6 header octets added, this length comes to 2^31 - 10, which still fits a signed
  // 32-bit number, while 2^31 - 1 in the row before overflows one. Here the comparison with the
  // size of the input has to refuse it.
  add({"outer length 2^31 - 16", [] { return withOuterHeader({0x30}, hex("84 7F FF FF F0")); },
       kBad, kBad});
  add({"serial length 2^31 - 1",
       [] { return certWith([](CertParts& p) { p.serial = hex("02 84 7F FF FF FF 01"); }); }, kBad,
       kBad});
  add({"serial length with the top bit set",
       [] { return certWith([](CertParts& p) { p.serial = hex("02 84 80 00 00 01 01"); }); }, kBad,
       kBad});
  add({"public key BIT STRING length 2^31 - 8",
       [] {
         return certWith([](CertParts& p) {
           p.publicKeyInfo =
               seq({algorithm(kRsaEncryption, nullValue()), hex("03 84 7F FF FF F8 00")});
         });
       },
       kBad, kBad});
  add({"extensions wrapper length with the top bit set",
       [] { return certWith([](CertParts& p) { p.extensions = hex("A3 84 FF FF FF FE 30 00"); }); },
       kBad, kBad});
  add({"extension value length 2^31 - 1",
       [] {
         return certWith([](CertParts& p) {
           p.extensions = extensionsField(seq({oid(kKeyUsage), hex("04 84 7F FF FF FF 03")}));
         });
       },
       kBad, kBad});

  // Five length octets: leading zero octets are a long way of writing the
  // length; a first octet that is not zero makes a length of 2^32 or more,
  // which no input holds, and is refused rather than read as the last four.
  add({"outer length in five octets, leading zero",
       [] {
         return withOuterHeader({0x30}, cat({{0x85, 0x00}, bigEndian(certContentLength(), 4)}));
       },
       kOk, kOk});
  // The last four octets hold the correct length, and the 01 before them adds 2^32. A reader that
  // let the high octet fall out of a 32-bit number would accept this certificate, so the expected
  // refusal tells the two apart.
  add({"outer length in five octets, beyond 32 bits",
       [] {
         return withOuterHeader({0x30}, cat({{0x85, 0x01}, bigEndian(certContentLength(), 4)}));
       },
       kBad, kBad});
  add({"outer length in five octets, the last four negative",
       [] { return withOuterHeader({0x30}, hex("85 00 80 00 00 00")); }, kBad, kBad});
  add({"serial length in 127 octets, non-minimal",
       [] {
         return certWith([](CertParts& p) {
           // FF announces 127 length octets: 126 zeros and a final 02. The two content octets 12
           // 34 follow, so the serial number reads the same as in the intact certificate.
           p.serial = cat({{0x02, 0xFF}, Bytes(126, 0x00), {0x02, 0x12, 0x34}});
         });
       },
       kOk, kOk, [](const CertInfoRecord& r) { EXPECT_STREQ(r.serialNumber, "12 34"); }});

  // Indefinite lengths read as length 0.
  add({"outer indefinite length",
       [] {
         return cat({withOuterHeader({0x30}, {0x80}), hex("00 00")});
       },
       kBad, kBad});
  add({"to-be-signed indefinite length",
       [] {
         // The to-be-signed part is put together by hand because CertParts::tbs writes a definite
         // length. Its contents are the intact ones, followed by the end-of-contents octets that
         // belong to the indefinite form.
         CertParts p;
         return tlv(0x30, cat({{0x30, 0x80},
                               contentsOf(p.tbs()),
                               hex("00 00"),
                               p.outerAlgorithm,
                               p.signatureValue}));
       },
       kBad, kBad});
  add({"extensions indefinite length",
       [] {
         return certWith([](CertParts& p) {
           // Two indefinite lengths are open here, the [3] wrapper and the SEQUENCE inside it, so
           // the four zero octets at the end are one end-of-contents pair for each.
           p.extensions = cat({hex("A3 80 30 80"), extension(kKeyUsage, true, hex("03 02 05 A0")),
                               hex("00 00 00 00")});
         });
       },
       kBad, kBad});
  add({"name value indefinite length",
       [] { return certWith([](CertParts& p) { p.subject = cnName(hex("0C 80 41 42 00 00")); }); },
       kBad, kBad});

  // Identifiers in more than one octet.
  add({"serial identifier in two octets (1F 02)",
       [] { return certWith([](CertParts& p) { p.serial = hex("1F 02 02 12 34"); }); }, kOk, kOk,
       [](const CertInfoRecord& r) { EXPECT_STREQ(r.serialNumber, "12 34"); }});
  // The long form carries seven bits per octet: 80 contributes zero and 02 contributes 2, so this
  // is still the tag number of INTEGER, written with a needless leading octet, and it is accepted.
  add({"serial identifier in three octets (1F 80 02)",
       [] { return certWith([](CertParts& p) { p.serial = hex("1F 80 02 02 12 34"); }); }, kOk,
       kOk});
  add({"outer identifier in two octets (3F 10)",
       [] {
         return withOuterHeader({0x3F, 0x10}, lengthOctets(certContentLength()));
       },
       kOk, kOk});
  // 81 80 02 stands for 1 * 2^14 + 0 * 2^7 + 2 = 16386, not for 2, so this is no INTEGER whatever
  // limit there is on the number of identifier octets.
  add({"serial identifier in four octets (1F 81 80 02)",
       [] { return certWith([](CertParts& p) { p.serial = hex("1F 81 80 02 02 12 34"); }); }, kBad,
       kBad});
  add({"outer identifier with tag number 16383",
       [] {
         return withOuterHeader({0x3F, 0xFF, 0x7F}, lengthOctets(certContentLength()));
       },
       kBad, kBad});
  // 87 68 stands for 7 * 128 + 104 = 1000. The parameters of an unknown algorithm are not
  // interpreted, but their header must still be readable to find where they end; the next row cuts
  // off inside the identifier and is refused.
  add({"unknown algorithm's parameters with tag number 1000",
       [] {
         return certWith(
             [](CertParts& p) { p.signature = algorithm("1.2.3.4", hex("BF 87 68 01 00")); });
       },
       kOk, kOk});
  add({"unknown algorithm's parameters ending inside a long identifier",
       [] { return certWith([](CertParts& p) { p.signature = algorithm("1.2.3.4", hex("1F")); }); },
       kBad, kBad});
  // 0x70 has the constructed bit and the tag number 16 of a SEQUENCE, 0x30, and differs from it
  // only in the class bits. A comparison of the tag number alone would let it through.
  add({"application-class identifier where a SEQUENCE is expected",
       [] { return withOuterHeader({0x70}, lengthOctets(certContentLength())); }, kBad, kBad});

  // Nesting a hundred thousand levels deep: refused at the nesting limit,
  // or taken whole where the type does not look inside.
  add({"100000 nested SEQUENCEs as the certificate", [] { return plainSequences(kDeep); }, kBad,
       kBad});
  add({"100000 nested SEQUENCEs as unknown algorithm parameters",
       [] {
         return certWith(
             [](CertParts& p) { p.signature = algorithm("1.2.3.4", plainSequences(kDeep)); });
       },
       kOk, kOk});
  // Opening the certificate treats the value as plain octets, so its depth does not matter there.
  // The walk afterwards does hand it to the key usage decoder, because the extension carries that
  // identifier, and the decoder must refuse it as well.
  add({"100000 nested SEQUENCEs as an extension value",
       [] {
         return certWith([](CertParts& p) {
           p.extensions = extensionsField(extension(kKeyUsage, false, plainSequences(kDeep)));
         });
       },
       kOk, kOk});
  // The shallow chain has the same shape as the deep one in the next row and is accepted. That
  // shows the refusal of 100000 levels comes from the depth and not from a mistake in the chain;
  // the PBES2 and certificate request rows are paired the same way.
  add({"PSS to MGF1 to PSS, two levels",
       [] { return certWith([](CertParts& p) { p.signature = pssChain(2); }); }, kOk, kOk});
  add({"PSS to MGF1 to PSS, 100000 levels",
       [] { return certWith([](CertParts& p) { p.signature = pssChain(kDeep); }); }, kBad, kBad});
  add({"PBES2 to PBKDF2 to PBES2, two levels",
       [] {
         return certWith([](CertParts& p) {
           p.publicKeyInfo = seq({pbes2Chain(2), bitString(hex("00 01 02"))});
         });
       },
       kOk, kOk});
  add({"PBES2 to PBKDF2 to PBES2, 100000 levels",
       [] {
         return certWith([](CertParts& p) {
           p.publicKeyInfo = seq({pbes2Chain(kDeep), bitString(hex("00 01 02"))});
         });
       },
       kBad, kBad});
  add({"certificate request in a name attribute, two levels",
       [] { return certWith([](CertParts& p) { p.subject = certRequestChain(2); }); }, kOk, kOk,
       [](const CertInfoRecord& r) { EXPECT_STREQ(r.subject.commonName, ""); }});
  add({"certificate request in a name attribute, 100000 levels",
       [] { return certWith([](CertParts& p) { p.subject = certRequestChain(kDeep); }); }, kBad,
       kBad});

  // Object identifiers.
  add({"empty signature algorithm identifier",
       [] {
         return certWith([](CertParts& p) { p.outerAlgorithm = seq({hex("06 00"), nullValue()}); });
       },
       kBad, kBad});
  add({"empty extension identifier",
       [] {
         return certWith([](CertParts& p) {
           p.extensions = extensionsField(seq({hex("06 00"), octetString(hex("05 00"))}));
         });
       },
       kBad, kBad});
  // 81 80 80 80 01 is the arc 2^28 + 1, the shortest kind that needs five octets. The rows with
  // 3000 arcs use FF FF FF 7F, which is 2^28 - 1, the largest arc in four octets, and are
  // accepted, so the two mark both sides of the limit.
  add({"identifier arc of five octets",
       [] {
         return certWith([](CertParts& p) {
           p.outerAlgorithm = seq({tlv(0x06, hex("2A 81 80 80 80 01")), nullValue()});
         });
       },
       kBad, kBad});
  // The last octet, 86, has its top bit set, which says that the arc goes on, but the contents end
  // there.
  add({"identifier with an unterminated last arc",
       [] {
         return certWith([](CertParts& p) {
           p.outerAlgorithm = seq({tlv(0x06, hex("2A 86")), nullValue()});
         });
       },
       kBad, kBad});
  add({"identifier whose first octet is 120",
       [] {
         return certWith([](CertParts& p) {
           p.outerAlgorithm = seq({tlv(0x06, hex("78 01")), nullValue()});
         });
       },
       kBad, kBad});
  add({"signature algorithm identifier of 3000 arcs",
       [] {
         Bytes contents{0x2A};
         for (int i = 0; i < 3000; ++i) append(contents, hex("FF FF FF 7F"));
         return certWith([&](CertParts& p) {
           p.outerAlgorithm = seq({tlv(0x06, contents), nullValue()});
         });
       },
       kOk, kOk,
       [](const CertInfoRecord& r) {
         // The name stays empty and the code is still success, unlike a serial number that does
         // not fit, which gives the too-small code.
         EXPECT_STREQ(r.signatureAlgorithm, "");
         EXPECT_EQ(r.signatureAlgorithmKind, 0);
       }});
  add({"extension identifier of 3000 arcs",
       [] {
         Bytes contents{0x2A};
         for (int i = 0; i < 3000; ++i) append(contents, hex("FF FF FF 7F"));
         return certWith([&](CertParts& p) {
           p.extensions = extensionsField(seq({tlv(0x06, contents), octetString(hex("05 00"))}));
         });
       },
       kOk, kOk, nullptr,
       [](CertExtHandle* h, int32_t count) {
         ASSERT_EQ(count, 1);
         const std::string arc = "-268435455";
         std::string expected = "1-2";
         for (int i = 0; i < 3000; ++i) expected += arc;
         // The expected text has 3 + 3000 * 10 = 30003 characters, and the buffer is one longer
         // for the terminator. The second call below offers 30003, one too few, and gets "unknown"
         // with code 0 instead of an error or a shortened name.
         std::vector<char> name(expected.size() + 1, 'x');
         ASSERT_EQ(VELT_GetExtAttr(h, 0, static_cast<uint32_t>(name.size()), name.data(), nullptr,
                                   nullptr),
                   0);
         EXPECT_EQ(std::string(name.data()), expected);
         ASSERT_EQ(VELT_GetExtAttr(h, 0, static_cast<uint32_t>(expected.size()), name.data(),
                                   nullptr, nullptr),
                   0);
         EXPECT_STREQ(name.data(), "unknown");
       }});

  // BIT STRINGs.
  add({"public key BIT STRING with no octet",
       [] {
         // The contents lack even the octet that counts the unused bits. This is taken as a key of
         // length 0 and not as an error, and the algorithm kind is still reported, since it comes
         // from the other half of the structure.
         return certWith([](CertParts& p) {
           p.publicKeyInfo = seq({algorithm(kRsaEncryption, nullValue()), hex("03 00")});
         });
       },
       kOk, kOk,
       [](const CertInfoRecord& r) {
         EXPECT_EQ(r.publicKeyLength, 0);
         EXPECT_EQ(r.publicKeyAlgorithmKind, 3);
       }});
  add({"public key BIT STRING with 8 unused bits",
       [] {
         // An unused-bit count should lie between 0 and 7. The record ignores the count: the
         // octets after it, AB CD, are copied whole, which gives a length of 2. The row with 255
         // follows the same rule.
         return certWith([](CertParts& p) {
           p.publicKeyInfo = seq({algorithm(kRsaEncryption, nullValue()), hex("03 03 08 AB CD")});
         });
       },
       kOk, kOk,
       [](const CertInfoRecord& r) {
         EXPECT_EQ(r.publicKeyLength, 2);
         EXPECT_EQ(r.publicKey[0], 0xAB);
       }});
  add({"public key BIT STRING with 255 unused bits",
       [] {
         return certWith([](CertParts& p) {
           p.publicKeyInfo = seq({algorithm(kRsaEncryption, nullValue()), hex("03 02 FF AB")});
         });
       },
       kOk, kOk, [](const CertInfoRecord& r) { EXPECT_EQ(r.publicKeyLength, 1); }});
  add({"signature BIT STRING with no octet",
       [] { return certWith([](CertParts& p) { p.signatureValue = hex("03 00"); }); }, kOk, kOk});
  add({"issuer unique identifier with no octet",
       [] {
         CertParts p;
         // CertParts has no member for the unique identifiers. The element is appended to the key
         // component because that puts it between the public key and the extensions, where its [1]
         // tag belongs.
         p.publicKeyInfo = cat({p.publicKeyInfo, hex("81 00")});
         return p.build();
       },
       kOk, kOk});

  // INTEGERs.
  add({"empty serial number",
       [] { return certWith([](CertParts& p) { p.serial = hex("02 00"); }); }, kOk, kOk,
       [](const CertInfoRecord& r) { EXPECT_STREQ(r.serialNumber, ""); }});
  // The text has two digits per octet and a space between octets: 21 * 2 + 20 = 62 characters fit,
  // while the next row needs 22 * 2 + 21 = 65 and does not.
  add({"serial number of 21 octets (62 characters)",
       [] { return certWith([](CertParts& p) { p.serial = integer(Bytes(21, 0x7E)); }); }, kOk, kOk,
       [](const CertInfoRecord& r) { EXPECT_EQ(std::strlen(r.serialNumber), 62u); }});
  add({"serial number of 22 octets (65 characters)",
       [] { return certWith([](CertParts& p) { p.serial = integer(Bytes(22, 0x7E)); }); },
       kTooSmall, kOk,
       [](const CertInfoRecord& r) {
         // A serial number that does not fit is left out altogether, not cut short: the field is
         // zero, and the rest of the record is filled as usual.
         EXPECT_TRUE(allBytes(r.serialNumber, sizeof r.serialNumber, 0));
         expectCommonName(r, "hostile.example");
         EXPECT_EQ(r.publicKeyLength, 140);
       }});
  add({"serial number of 300 octets",
       [] { return certWith([](CertParts& p) { p.serial = integer(Bytes(300, 0x01)); }); },
       kTooSmall, kOk,
       [](const CertInfoRecord& r) {
         EXPECT_TRUE(allBytes(r.serialNumber, sizeof r.serialNumber, 0));
         expectCommonName(r, "hostile.example");
       }});
  add({"empty version",
       [] { return certWith([](CertParts& p) { p.version = hex("A0 02 02 00"); }); }, kOk, kOk,
       [](const CertInfoRecord& r) { EXPECT_EQ(r.version, 0); }});
  add({"version of 300 octets",
       [] {
         return certWith(
             [](CertParts& p) { p.version = explicitTag(0, integer(Bytes(300, 0x01))); });
       },
       kOk, kOk, [](const CertInfoRecord& r) { EXPECT_EQ(r.version, 0x01010101); }});

  // Times: the octets are kept as they are; what they read as is the
  // calendar's business, but the call succeeds and fills the rest.
  const char* const times[][2] = {
      {"UTCTime with a minus sign among the digits", "26-222184537Z"},
      {"UTCTime with a plus sign among the digits", "2612+2184537Z"},
      {"UTCTime with spaces among the digits", "26 2 2 84537Z"},
      {"UTCTime of signs only", "-1-1-1-1-1-1Z"},
      {"UTCTime with an offset of signs", "2612221845-+-+"},
      {"UTCTime too short", "2612Z"},
      {"empty UTCTime", ""},
  };
  for (const auto& t : times) {
    // The text is copied into the lambda because the row runs after this function has returned.
    // The row's name is a pointer to a string literal, which lives on and needs no copy.
    const std::string value = t[1];
    add({t[0],
         [value] {
           return certWith([&](CertParts& p) {
             p.validity = seq({utcTime(value), utcTime(value)});
           });
         },
         kOk, kOk, [](const CertInfoRecord& r) { expectCommonName(r, "hostile.example"); }});
  }
  add({"UTCTime with NULs among the digits",
       [] {
         return certWith([](CertParts& p) {
           // The value is given in hex because a C string would end at the first NUL. It has the
           // 13 octets of a regular UTCTime, so its length does not give it away; the expected
           // notAfter shows that the second time is still read.
           p.validity = seq({tlv(0x17, hex("32 36 00 32 32 32 00 38 34 35 33 37 5A")),
                             utcTime("361219120000Z")});
         });
       },
       kOk, kOk, [](const CertInfoRecord& r) { EXPECT_STREQ(r.notAfter, "2036-12-19"); }});
  add({"GeneralizedTime with signs, spaces and NULs",
       [] {
         return certWith([](CertParts& p) {
           p.validity = seq({tlv(0x18, bytes("-999+2 1 00 00 0Z")),
                             tlv(0x18, hex("32 30 00 31 31 32 33 31 32 33 35 39 35 39 5A"))});
         });
       },
       kOk, kOk});
  add({"GeneralizedTime of year 9999",
       [] {
         return certWith([](CertParts& p) {
           p.validity = seq({utcTime("261222120000Z"), tlv(0x18, bytes("99991231120000Z"))});
         });
       },
       kOk, kOk, [](const CertInfoRecord& r) { EXPECT_STREQ(r.notAfter, "9999-12-31"); }});

  // BMPStrings and UTF-8.
  add({"odd-length BMPString",
       [] {
         // Five octets hold two whole 16-bit units, 0041 and 0042, and half of a third. The odd
         // octet is dropped, which also explains the empty result for a single octet in the next
         // row.
         return certWith([](CertParts& p) { p.subject = cnName(hex("1E 05 00 41 00 42 00")); });
       },
       kOk, kOk, [](const CertInfoRecord& r) { expectCommonName(r, "AB"); }});
  add({"BMPString of one octet",
       [] { return certWith([](CertParts& p) { p.subject = cnName(hex("1E 01 41")); }); }, kOk, kOk,
       [](const CertInfoRecord& r) { expectCommonName(r, ""); }});
  add({"BMPString with a lone high surrogate",
       [] {
         // The high surrogate D83D is followed by 0042, which is no low surrogate. Only the
         // surrogate becomes a question mark; the unit after it is not swallowed with it and still
         // reads as B.
         return certWith([](CertParts& p) { p.subject = cnName(hex("1E 06 00 41 D8 3D 00 42")); });
       },
       kOk, kOk, [](const CertInfoRecord& r) { expectCommonName(r, "A?B"); }});
  add({"BMPString with a lone low surrogate",
       [] { return certWith([](CertParts& p) { p.subject = cnName(hex("1E 04 DC 00 00 42")); }); },
       kOk, kOk, [](const CertInfoRecord& r) { expectCommonName(r, "?B"); }});
  add({"BMPString ending in a high surrogate",
       [] { return certWith([](CertParts& p) { p.subject = cnName(hex("1E 04 00 41 DB FF")); }); },
       kOk, kOk, [](const CertInfoRecord& r) { expectCommonName(r, "A?"); }});
  // AF carries the payload bits 2F, the code of a slash, so a decoder without a check for overlong
  // forms would produce one. The row does not fix what the octets become, only that no slash
  // appears.
  add({"UTF8String with an overlong slash (C0 AF)",
       [] { return certWith([](CertParts& p) { p.subject = cnName(hex("0C 04 61 C0 AF 62")); }); },
       kOk, kOk,
       [](const CertInfoRecord& r) {
         EXPECT_EQ(std::strchr(r.subject.commonName, '/'), nullptr);
       }});
  add({"UTF8String with an overlong three-octet slash",
       [] {
         return certWith([](CertParts& p) { p.subject = cnName(hex("0C 05 61 E0 80 AF 62")); });
       },
       kOk, kOk,
       [](const CertInfoRecord& r) {
         EXPECT_EQ(std::strchr(r.subject.commonName, '/'), nullptr);
       }});
  add({"UTF8String with an encoded surrogate and a five-octet form",
       [] {
         return certWith(
             [](CertParts& p) { p.subject = cnName(hex("0C 08 ED A0 80 F8 88 80 80 80")); });
       },
       kOk, kOk});
  add({"UTF8String ending inside a sequence",
       [] { return certWith([](CertParts& p) { p.subject = cnName(hex("0C 03 61 E4 B8")); }); },
       kOk, kOk});
  // A long name is cut to 255 characters, which leaves room for the terminator, and the code stays
  // success. Serial numbers and public keys that do not fit are treated differently: they are left
  // out and give the too-small code.
  add({"common name of 1000 characters",
       [] {
         return certWith([](CertParts& p) { p.subject = cnName(utf8(std::string(1000, 'c'))); });
       },
       kOk, kOk,
       [](const CertInfoRecord& r) { expectCommonName(r, std::string(255, 'c').c_str()); }});
  add({"common name of 1000 Chinese characters",
       [] {
         std::string cn;
         for (int i = 0; i < 1000; ++i) cn += "\xE4\xB8\xAD";  // U+4E2D
         return certWith([&](CertParts& p) { p.subject = cnName(utf8(cn)); });
       },
       kOk, kOk,
       [](const CertInfoRecord& r) {
         // 127 whole GB characters and the first octet of the 128th.
         EXPECT_EQ(std::strlen(r.subject.commonName), 255u);
       }});

  // Public keys around the 1024 bytes of the record.
  add({"public key of exactly 1024 octets",
       [] {
         // This is the largest key the record can hold. The extra octet in the next row makes the
         // key disappear from the record completely, with length 0 and a zeroed array.
         return certWith([](CertParts& p) {
           p.publicKeyInfo = seq({algorithm(kRsaEncryption, nullValue()),
                                  bitString(cat({{0x00}, Bytes(1024, 0x42)}))});
         });
       },
       kOk, kOk, [](const CertInfoRecord& r) { EXPECT_EQ(r.publicKeyLength, 1024); }});
  add({"public key of 1025 octets",
       [] {
         return certWith([](CertParts& p) {
           p.publicKeyInfo = seq({algorithm(kRsaEncryption, nullValue()),
                                  bitString(cat({{0x00}, Bytes(1025, 0x42)}))});
         });
       },
       kTooSmall, kOk,
       [](const CertInfoRecord& r) {
         EXPECT_EQ(r.publicKeyLength, 0);
         EXPECT_TRUE(allBytes(r.publicKey, sizeof r.publicKey, 0));
       }});
  // The encoded key is longer than its modulus: 1025 octets with the leading zero, a 4-octet
  // header, 5 octets of exponent and a 4-octet SEQUENCE header make 1038, more than the 1024
  // octets available.
  add({"RSA key of 8192 bits",
       [] { return certWith([](CertParts& p) { p.publicKeyInfo = rsaPublicKeyInfo(1024); }); },
       kTooSmall, kOk,
       [](const CertInfoRecord& r) {
         EXPECT_EQ(r.publicKeyLength, 0);
         EXPECT_TRUE(allBytes(r.publicKey, sizeof r.publicKey, 0));
         EXPECT_EQ(r.publicKeyAlgorithmKind, 3);
         EXPECT_STREQ(r.publicKeyAlgorithm, "1-2-840-113549-1-1-1");
         EXPECT_STREQ(r.serialNumber, "12 34");
         expectCommonName(r, "hostile.example");
         EXPECT_STREQ(r.notAfter, "2036-12-19");
       }});

  // Many elements.
  add({"10000 extensions",
       [] {
         Bytes list;
         for (int i = 0; i < 10000; ++i) {
           const std::string id = "1.3.6.1.4.1.99999." + std::to_string(i);
           append(list, extension(id.c_str(), i % 2 == 0, octetString(bytes(std::to_string(i)))));
         }
         append(list, extension(kKeyUsage, true, hex("03 02 01 06")));
         return certWith([&](CertParts& p) { p.extensions = extensionsField(list); });
       },
       kOk, kOk, nullptr,
       [](CertExtHandle* h, int32_t count) {
         ASSERT_EQ(count, 10001);
         char name[64];
         // Extensions are numbered from 0 in the order of the certificate, so index 9999 is the
         // last of the unknown ones and the key usage is found behind it at index 10000.
         ASSERT_EQ(VELT_GetExtAttr(h, 9999, sizeof name, name, nullptr, nullptr), 0);
         EXPECT_STREQ(name, "1-3-6-1-4-1-99999-9999");
         int32_t usage = 0;
         ASSERT_EQ(VELT_GetExtKeyUsage(h, &usage), 0);
         // The data octet 06 has bits 5 and 6 set when counted from its top bit, as ASN.1 does.
         // Bit n of the BIT STRING becomes the value 1 << n, so the result is 0x20 + 0x40 = 0x60.
         EXPECT_EQ(usage, 0x60);
       }});
  add({"100000 extensions before the key usage and basic constraints",
       [] {
         Bytes list;
         const Bytes unknown = extension("1.3.6.1.4.1.99999.7", false, hex("05 00"));
         for (int i = 0; i < 100000; ++i) append(list, unknown);
         append(list, extension(kKeyUsage, true, hex("03 02 01 06")));
         append(list, extension(kBasicConstraints, true, hex("30 03 01 01 FF")));
         return certWith([&](CertParts& p) { p.extensions = extensionsField(list); });
       },
       kOk, kOk, nullptr,
       [](CertExtHandle* h, int32_t count) {
         ASSERT_EQ(count, 100002);
         int32_t usage = 0;
         ASSERT_EQ(VELT_GetExtKeyUsage(h, &usage), 0);
         EXPECT_EQ(usage, 0x60);
         BasicConstraintsRecord bc;
         ASSERT_EQ(VELT_GetExtBasicConstrainits(h, &bc), 0);
         EXPECT_EQ(bc.cA, 1);
       }});
  add({"issuer of 100000 RDNs before its common name",
       [] {
         Bytes rdns;
         const Bytes unknown = tlv(0x31, attribute("1.3.6.1.4.1.99999.8", utf8("u")));
         for (int i = 0; i < 100000; ++i) append(rdns, unknown);
         append(rdns, tlv(0x31, attribute(kCommonName, utf8("last"))));
         return certWith([&](CertParts& p) { p.issuer = tlv(0x30, rdns); });
       },
       kOk, kOk,
       [](const CertInfoRecord& r) { EXPECT_STREQ(r.issuer.commonName, "last"); }});
  add({"serial number of a megabyte",
       [] { return certWith([](CertParts& p) { p.serial = integer(Bytes(1 << 20, 0x11)); }); },
       kTooSmall, kOk,
       [](const CertInfoRecord& r) { expectCommonName(r, "hostile.example"); }});
  add({"RSA modulus of a megabyte",
       [] { return certWith([](CertParts& p) { p.publicKeyInfo = rsaPublicKeyInfo(1 << 20); }); },
       kTooSmall, kOk, [](const CertInfoRecord& r) { EXPECT_EQ(r.publicKeyLength, 0); }});
  add({"common name BMPString of a megabyte",
       [] {
         Bytes bmp;
         for (int i = 0; i < (1 << 19); ++i) append(bmp, hex("4E 2D"));
         return certWith([&](CertParts& p) { p.subject = cnName(tlv(0x1E, bmp)); });
       },
       kOk, kOk,
       [](const CertInfoRecord& r) { EXPECT_EQ(std::strlen(r.subject.commonName), 255u); }});
  add({"extension value of 2^24 + 1 octets",
       [] {
         return certWith([](CertParts& p) {
           p.extensions =
               extensionsField(extension(kSubjectKeyId, false, Bytes((1u << 24) + 1, 0x33)));
         });
       },
       kOk, kOk, nullptr,
       [](CertExtHandle* h, int32_t count) {
         ASSERT_EQ(count, 1);
         // Re-encoded with four length octets, the most the header writer
         // has room for.
         int32_t valueLength = 0;
         // With no name buffer and a size of 0 the call only reports the length, which is how a
         // caller learns how much room VELT_GetExtValue needs.
         ASSERT_EQ(VELT_GetExtAttr(h, 0, 0, nullptr, nullptr, &valueLength), 0);
         // The 6 extra octets are the identifier 04, the octet 84 and the four length octets 01 00
         // 00 01.
         ASSERT_EQ(valueLength, (1 << 24) + 1 + 6);
         std::vector<unsigned char> value(static_cast<size_t>(valueLength));
         ASSERT_EQ(VELT_GetExtValue(h, 0, static_cast<uint32_t>(valueLength), value.data()), 0);
         EXPECT_EQ(Bytes(value.begin(), value.begin() + 7), hex("04 84 01 00 00 01 33"));
         EXPECT_EQ(value.back(), 0x33);
       }});
  return rows;
}

TEST(HostileCertificates, Table) {
  // Each input lives for one pass of the loop only, and a failure in one row does not stop the
  // rows after it.
  for (const Row& row : hostileRows()) {
    SCOPED_TRACE(row.name);
    const Bytes der = row.make();
    runBoth(der, row.info, row.init, row.infoCheck, row.handleCheck);
  }
}

// A million attributes in one RDN: linear work, no recursion per element.
// Each call runs once here; the table's second calls would double the
// longest test for nothing new.
TEST(HostileCertificates, MillionElementSet) {
  const Bytes one = attribute(kCommonName, printable("x"));
  Bytes elements;
  // One attribute takes 10 octets, so the set comes to ten million. Reserving that at once avoids
  // the repeated growing and copying of the buffer.
  elements.reserve(one.size() * 1000000);
  for (int i = 0; i < 1000000; ++i) append(elements, one);
  const Bytes der = certWith([&](CertParts& p) { p.subject = tlv(0x30, tlv(0x31, elements)); });
  // The certificate holds its own copy by now, so the ten million octets are given back before the
  // library starts to allocate.
  elements = Bytes();

  auto record = patternRecord();
  ASSERT_EQ(VELT_GetCertInfo(der.data(), static_cast<int32_t>(der.size()), record.get()), kOk);
  expectWellFormed(*record);
  expectCommonName(*record, "x");
  int32_t count = kCountPattern;
  CertExtHandle* handle = nullptr;
  ASSERT_EQ(VELT_GetCertExtInit(der.data(), static_cast<int32_t>(der.size()), &count, &handle),
            kOk);
  EXPECT_EQ(count, 2);
  walkExtensions(handle, count);
  EXPECT_EQ(VELT_GetCertExtFinal(handle), 0);
}

TEST(HostileCertificates, LengthArguments) {
  const Bytes der = sampleCertificate();
  struct LengthRow {
    const char* name;
    int32_t length;
    int32_t code;
  };
  const LengthRow rows[] = {
      {"zero", 0, kBad},
      {"minus one", -1, kBad},
      {"most negative", INT32_MIN, kBad},
      {"one short", static_cast<int32_t>(der.size()) - 1, kBad},
      {"exact", static_cast<int32_t>(der.size()), kOk},
  };
  // The buffer holds the whole certificate each time; only the length passed in changes. With "one
  // short" the last octet is there in memory, and the call must fail all the same.
  for (const LengthRow& row : rows) {
    SCOPED_TRACE(row.name);
    runBoth(der.data(), row.length, row.code, row.code);
  }
  auto record = patternRecord();
  // Null pointers have a code of their own, apart from the one for undecodable input. The length
  // given with the null data is a plausible one, so the pointer is what is refused, and the record
  // must come back untouched.
  EXPECT_EQ(VELT_GetCertInfo(nullptr, 10, record.get()), VELT_E_NULL_ARGUMENT);
  EXPECT_EQ(VELT_GetCertInfo(der.data(), static_cast<int32_t>(der.size()), nullptr),
            VELT_E_NULL_ARGUMENT);
  EXPECT_TRUE(allBytes(record.get(), sizeof *record, kPattern));
}

// ---- the extension decoders --------------------------------------------

CertExtHandle* openWithExtension(const char* dotted, const Bytes& value) {
  // The certificate is a local that is gone when the handle is returned. The callers thus also
  // check that an open handle does not rely on the caller's input buffer. If opening fails, the
  // handle stays null, which the callers assert against.
  const Bytes der = certWith(
      [&](CertParts& p) { p.extensions = extensionsField(extension(dotted, true, value)); });
  CertExtHandle* handle = nullptr;
  int32_t count = 0;
  EXPECT_EQ(VELT_GetCertExtInit(der.data(), static_cast<int32_t>(der.size()), &count, &handle), 0);
  EXPECT_EQ(count, 1);
  return handle;
}

TEST(HostileCertificates, KeyUsageValues) {
  struct KeyUsageRow {
    const char* name;
    Bytes value;
    int32_t code;      // VELT_GetExtKeyUsage
    int32_t usage;     // when code is 0
    int32_t rawCode;   // VELT_GetRawKeyUsage with room for 512 octets
    size_t rawLength;  // when rawCode is 0
  };
  Bytes allOnes = cat({{0x00}, Bytes(299, 0xFF)});
  // The last two columns need not follow the decoded usage. With 8 unused bits none of the bits of
  // A0 count, so the usage is 0, yet the raw form still returns that one octet. With 5 unused bits
  // A0 has bits 0 and 2 set, which gives 1 + 4 = 5.
  const KeyUsageRow rows[] = {
      {"BIT STRING with no octet", hex("03 00"), VELT_E_EXTENSION_ABSENT, 0,
       VELT_E_EXTENSION_ABSENT, 0},
      {"unused-bit count 8", hex("03 02 08 A0"), 0, 0, 0, 1},
      {"unused-bit count 255", hex("03 02 FF A0"), 0, 0, 0, 1},
      {"unused-bit octet only", hex("03 01 00"), 0, 0, 0, 0},
      {"300 octets of ones", bitString(allOnes), 0, -1, 0, 299},
      {"identifier in two octets", hex("1F 03 02 05 A0"), 0, 5, 0, 1},
      {"length 2^31 - 1", hex("03 84 7F FF FF FF 00"), VELT_E_EXTENSION_ABSENT, 0,
       VELT_E_EXTENSION_ABSENT, 0},
      {"length with the top bit set", hex("03 84 80 00 00 02 05 A0"), VELT_E_EXTENSION_ABSENT, 0,
       VELT_E_EXTENSION_ABSENT, 0},
      {"indefinite length", hex("03 80 05 A0 00 00"), VELT_E_EXTENSION_ABSENT, 0,
       VELT_E_EXTENSION_ABSENT, 0},
      {"an OCTET STRING instead", hex("04 02 05 A0"), VELT_E_EXTENSION_ABSENT, 0,
       VELT_E_EXTENSION_ABSENT, 0},
      {"100000 nested SEQUENCEs", plainSequences(kDeep), VELT_E_EXTENSION_ABSENT, 0,
       VELT_E_EXTENSION_ABSENT, 0},
      {"empty value", {}, VELT_E_EXTENSION_ABSENT, 0, VELT_E_EXTENSION_ABSENT, 0},
  };
  for (const KeyUsageRow& row : rows) {
    SCOPED_TRACE(row.name);
    CertExtHandle* h = openWithExtension(kKeyUsage, row.value);
    ASSERT_NE(h, nullptr);
    int32_t usage = kCountPattern;
    EXPECT_EQ(VELT_GetExtKeyUsage(h, &usage), row.code);
    // When the code is not 0 the variable must still hold the start pattern, so the usage column
    // means nothing for those rows.
    EXPECT_EQ(usage, row.code == 0 ? row.usage : kCountPattern);
    std::vector<unsigned char> raw(512, kPattern);
    int32_t rawLength = static_cast<int32_t>(raw.size());
    EXPECT_EQ(VELT_GetRawKeyUsage(h, raw.data(), &rawLength), row.rawCode);
    // A raw length of 0 with code 0 is a valid result, reached by the row that has only the
    // unused-bit octet. It differs from the absent case, where the length variable keeps the 512
    // it went in with.
    if (row.rawCode == 0) {
      EXPECT_EQ(rawLength, static_cast<int32_t>(row.rawLength));
      EXPECT_TRUE(allBytes(raw.data() + row.rawLength, raw.size() - row.rawLength, kPattern));
      // The data octets are the last octets of the value.
      const uint8_t* data = row.value.data() + row.value.size() - row.rawLength;
      EXPECT_EQ(std::memcmp(raw.data(), data, row.rawLength), 0);
    } else {
      EXPECT_EQ(rawLength, 512);
      EXPECT_TRUE(allBytes(raw.data(), raw.size(), kPattern));
    }
    EXPECT_EQ(VELT_GetCertExtFinal(h), 0);
  }
}

TEST(HostileCertificates, BasicConstraintsValues) {
  struct BasicConstraintsRow {
    const char* name;
    Bytes value;
    int32_t code;
    uint8_t cA;
    int32_t pathLength;
  };
  // An indefinite length reads as 0 here too, so 30 80 is an empty SEQUENCE and the octets after
  // it are ignored like any trailing ones: the result is success with cA 0. For a key usage the
  // same form fails, because an empty BIT STRING lacks its unused-bit octet.
  const BasicConstraintsRow rows[] = {
      {"empty SEQUENCE", hex("30 00"), 0, 0, 0},
      {"path length of 300 octets",
       seq({hex("01 01 FF"), integer(cat({{0x00}, Bytes(299, 0x02)}))}), 0, 1, 0x02020202},
      {"empty path length", hex("30 02 02 00"), 0, 0, 0},
      {"negative path length", hex("30 03 02 01 FF"), 0, 0, -1},
      {"empty BOOLEAN", hex("30 02 01 00"), VELT_E_EXTENSION_ABSENT, 0, 0},
      {"BOOLEAN of two octets", hex("30 04 01 02 FF FF"), VELT_E_EXTENSION_ABSENT, 0, 0},
      {"trailing octets after the value", hex("30 00 00 00"), 0, 0, 0},
      {"length with the top bit set", hex("30 84 80 00 00 00"), VELT_E_EXTENSION_ABSENT, 0, 0},
      {"length 2^31 - 1", hex("30 84 7F FF FF FF"), VELT_E_EXTENSION_ABSENT, 0, 0},
      {"indefinite length", hex("30 80 01 01 FF 00 00"), 0, 0, 0},
      {"100000 nested SEQUENCEs", plainSequences(kDeep), VELT_E_EXTENSION_ABSENT, 0, 0},
      {"empty value", {}, VELT_E_EXTENSION_ABSENT, 0, 0},
  };
  for (const BasicConstraintsRow& row : rows) {
    SCOPED_TRACE(row.name);
    CertExtHandle* h = openWithExtension(kBasicConstraints, row.value);
    ASSERT_NE(h, nullptr);
    BasicConstraintsRecord bc;
    std::memset(&bc, kPattern, sizeof bc);
    EXPECT_EQ(VELT_GetExtBasicConstrainits(h, &bc), row.code);
    if (row.code == 0) {
      EXPECT_EQ(bc.cA, row.cA);
      int32_t path;
      // The path length lies directly behind the one-octet cA, at offset 1, where an int32_t is
      // not aligned. Copying the octets out avoids a misaligned read and a reference to such a
      // member.
      std::memcpy(&path, reinterpret_cast<const unsigned char*>(&bc) + 1, sizeof path);
      EXPECT_EQ(path, row.pathLength);
    } else {
      EXPECT_TRUE(allBytes(&bc, sizeof bc, kPattern));
    }
    EXPECT_EQ(VELT_GetCertExtFinal(h), 0);
  }
}

// ---- every truncation and every single-octet change --------------------

TEST(HostileCertificates, EveryTruncation) {
  const Bytes der = sampleCertificate();
  for (size_t n = 0; n < der.size(); ++n) {
    SCOPED_TRACE("first " + std::to_string(n) + " octets");
    // A copy of exactly n octets, so that a read past them is caught.
    const std::unique_ptr<uint8_t[]> prefix(new uint8_t[n ? n : 1]);
    // For n = 0 the block has one octet that nothing sets, and nothing may read it either, because
    // the length passed is 0.
    std::memcpy(prefix.get(), der.data(), n);
    runBoth(prefix.get(), static_cast<int32_t>(n), kBad, kBad);
    // The test ends at the first prefix that fails; neighbouring prefixes would mostly repeat the
    // same message hundreds of times.
    if (::testing::Test::HasFailure()) return;
  }
}

// The size of the well-formed element at e: one identifier octet, definite
// length.
size_t elementSize(const uint8_t* e) {
  // For the sample certificate, 30 82 02 B3, two length octets follow 82: 0x02B3 is 691, and with
  // the 4 header octets the size is 695. The length is trusted without a bound, so this is for
  // well-formed elements only.
  size_t pos = 1;
  const uint8_t first = e[pos++];
  size_t length = first;
  if (first & 0x80) {
    length = 0;
    for (int i = 0; i < (first & 0x7F); ++i) length = (length << 8) | e[pos++];
  }
  return pos + length;
}

// The element at e cut after its first keep octets, with the length of
// every element around the cut mended: the innermost element at the cut is
// the one that comes up short (a partial header stays partial).
Bytes cutInside(const uint8_t* e, size_t keep) {
  const size_t size = elementSize(e);
  const size_t header = size - contentsOf(Bytes(e, e + size)).size();
  // A cut in the header, or right behind it, keeps those octets unchanged. The result is not
  // mended, so it may announce contents that are missing, and the elements around it get correct
  // lengths for what is left.
  if (keep <= header) return Bytes(e, e + keep);
  Bytes contents;
  // Only constructed elements are searched for children. Primitive ones are cut flat, including
  // the OCTET STRINGs of the extensions, so the DER inside an extension value is not mended.
  if (e[0] & 0x20) {
    for (size_t off = header; off < size;) {
      const size_t child = elementSize(e + off);
      if (off + child > keep) {
        // When the cut falls exactly between two children, keep equals off and nothing of this
        // child is added: the parent then lacks whole components but contains no broken one. The
        // children after the cut are dropped in either case.
        if (keep > off) append(contents, cutInside(e + off, keep - off));
        break;
      }
      append(contents, Bytes(e + off, e + off + child));
      off += child;
    }
  } else {
    contents.assign(e + header, e + keep);
  }
  return tlv(e[0], contents);
}

TEST(HostileCertificates, EveryTruncationInside) {
  const Bytes der = sampleCertificate();
  size_t decoded = 0;
  // From one octet on: an empty input is the plain truncation's first case.
  for (size_t n = 1; n < der.size(); ++n) {
    SCOPED_TRACE("cut after octet " + std::to_string(n));
    const Bytes cut = cutInside(der.data(), n);
    auto record = patternRecord();
    const int32_t info =
        VELT_GetCertInfo(cut.data(), static_cast<int32_t>(cut.size()), record.get());
    ASSERT_TRUE(info == kOk || info == kBad || info == kTooSmall) << info;
    // The code of the first call becomes the expectation, so runBoth checks that it repeats. A
    // too-small code concerns the record only, which is why the extensions must open for
    // everything except an undecodable input.
    runBoth(cut, info, info == kBad ? kBad : kOk);
    if (info != kBad) ++decoded;
  }
  // Cuts inside the signature leave a certificate that still decodes.
  EXPECT_GT(decoded, 0u);
}

TEST(HostileCertificates, EverySingleOctetChange) {
  const Bytes der = sampleCertificate();
  // Each octet flipped in its lowest bit, its top bit and all its bits, and
  // set to zero: length and tag octets grow, shrink and change class and
  // form, contents change value.
  const uint8_t flips[] = {0x01, 0x80, 0xFF};
  size_t decoded = 0;
  size_t variants = 0;
  for (size_t i = 0; i < der.size(); ++i) {
    std::vector<uint8_t> values;
    for (uint8_t f : flips) values.push_back(static_cast<uint8_t>(der[i] ^ f));
    // An octet that is zero already is left out, since setting it to zero would test the unchanged
    // certificate. An octet of 01, 80 or FF reaches zero through one of the flips as well, so its
    // zero variant runs twice, which costs only time.
    if (der[i] != 0) values.push_back(0);
    for (uint8_t v : values) {
      SCOPED_TRACE("octet " + std::to_string(i) + " set to " + std::to_string(v));
      Bytes changed = der;
      changed[i] = v;
      auto record = patternRecord();
      const int32_t info =
          VELT_GetCertInfo(changed.data(), static_cast<int32_t>(changed.size()), record.get());
      ASSERT_TRUE(info == kOk || info == kBad || info == kTooSmall) << info;
      // The handle decodes the same certificate: it opens exactly when the
      // summary could read it.
      runBoth(changed, info, info == kBad ? kBad : kOk);
      ++variants;
      if (info != kBad) ++decoded;
    }
  }
  // Content octets change without breaking the structure, so many variants
  // still decode; if none did, the loop would be testing only failures.
  EXPECT_GT(decoded, variants / 10);
}


// ---- identifiers that end like the ones the library looks up -----------

// Where a certificate carries an identifier that the library reads and
// compares: each place builds the certificate with the given OBJECT
// IDENTIFIER element there.
struct IdentifierPlace {
  const char* name;
  std::function<Bytes(const Bytes& id)> build;
  // Such a value differs from one identifier to the next by its very contents, so observeAt has to
  // leave it out before results are compared.
  bool firstValueHoldsId = false;  // the first extension's value holds it
};

std::vector<IdentifierPlace> identifierPlaces() {
  const Bytes rsaKey = bitString(cat({{0x00}, seq({integer(hex("00 C3 5A")), integer(hex("03"))})}));
  // A common name follows the attribute with the given type. If reading stopped or lost its place
  // at a very long type, that common name would be missing and the record would differ.
  auto named = [](const Bytes& id, const char* text) {
    return name({seq({id, utf8(text)}), attribute(kCommonName, utf8("after the long type"))});
  };
  auto pss = [](const Bytes& parameters) { return algorithm(kRsassaPss, seq({parameters})); };
  // The outer lambdas capture by value because they are called long after this function has
  // returned. The inner ones may capture by reference, since certWith runs them before the build
  // function ends.
  return {
      {"issuer attribute type",
       [=](const Bytes& id) { return certWith([&](CertParts& p) { p.issuer = named(id, "x"); }); }},
      {"subject attribute type",
       [=](const Bytes& id) { return certWith([&](CertParts& p) { p.subject = named(id, "x"); }); }},
      // A false match with the key usage would read the first value.
      {"extension identifier",
       [](const Bytes& id) {
         // The two values decode differently: 03 02 01 06 gives the usage 0x60 and 03 02 05 A0
         // gives 5. If the long identifier were taken for the key usage, the wrong number would
         // show it.
         return certWith([&](CertParts& p) {
           p.extensions = extensionsField(
               cat({seq({id, hex("01 01 FF"), octetString(hex("03 02 01 06"))}),
                    extension(kKeyUsage, true, hex("03 02 05 A0")),
                    extension(kBasicConstraints, true, hex("30 06 01 01 FF 02 01 03"))}));
         });
       }},
      {"inner signature algorithm",
       [](const Bytes& id) {
         return certWith([&](CertParts& p) { p.signature = seq({id, nullValue()}); });
       }},
      {"outer signature algorithm",
       [](const Bytes& id) {
         return certWith([&](CertParts& p) { p.outerAlgorithm = seq({id, nullValue()}); });
       }},
      {"PSS hash algorithm",
       [=](const Bytes& id) {
         return certWith([&](CertParts& p) {
           p.signature = p.outerAlgorithm = pss(explicitTag(0, seq({id, nullValue()})));
         });
       }},
      {"PSS mask generation hash",
       [=](const Bytes& id) {
         return certWith([&](CertParts& p) {
           p.signature = pss(explicitTag(1, algorithm(kMgf1, seq({id, nullValue()}))));
         });
       }},
      {"public key algorithm",
       [=](const Bytes& id) {
         return certWith([&](CertParts& p) { p.publicKeyInfo = seq({seq({id, nullValue()}), rsaKey}); });
       }},
      {"public key curve",
       [](const Bytes& id) {
         return certWith([&](CertParts& p) {
           p.publicKeyInfo = seq({algorithm("1.2.840.10045.2.1", id), bitString(hex("00 04 11 22"))});
         });
       }},
      {"otherName type in a subject alternative name",
       [](const Bytes& id) {
         const Bytes san = seq({tlv(0xA0, cat({id, explicitTag(0, utf8("other"))}))});
         return certWith([&](CertParts& p) {
           p.extensions = extensionsField(
               cat({extension("2.5.29.17", false, san), extension(kKeyUsage, true, hex("03 02 05 A0"))}));
         });
       },
       true},
  };
}

// Everything the exported functions give for one input, compared whole.
struct Observed {
  int32_t info = 0;
  Bytes record;
  int32_t init = 0;
  int32_t count = 0;
  std::vector<Bytes> values;  // each extension's criticality and value
  int32_t keyUsage = 0, usage = 0, basicConstraints = 0;
  Bytes constraints;
  // A field added to the struct has to be added here too, or differences in it go unnoticed.
  bool operator==(const Observed& o) const {
    return info == o.info && record == o.record && init == o.init && count == o.count &&
           values == o.values && keyUsage == o.keyUsage && usage == o.usage &&
           basicConstraints == o.basicConstraints && constraints == o.constraints;
  }
};

Observed observe(const Bytes& der) {
  Observed o;
  auto record = patternRecord();
  o.info = VELT_GetCertInfo(der.data(), static_cast<int32_t>(der.size()), record.get());
  const auto* r = reinterpret_cast<const uint8_t*>(record.get());
  o.record.assign(r, r + sizeof *record);
  CertExtHandle* handle = nullptr;
  o.init = VELT_GetCertExtInit(der.data(), static_cast<int32_t>(der.size()), &o.count, &handle);
  // When the handle does not open, the remaining fields keep their zero defaults, so two failed
  // results with the same code and record compare as equal.
  if (o.init != 0) return o;
  for (int32_t i = 0; i < o.count; ++i) {
    unsigned char critical = 0;
    int32_t length = 0;
    // The name is not asked for: it spells out the identifier, which is different in every
    // certificate compared here.
    EXPECT_EQ(VELT_GetExtAttr(handle, i, 0, nullptr, &critical, &length), 0);
    // The first octet holds the criticality and the value follows from index 1, so one comparison
    // covers both.
    Bytes value(static_cast<size_t>(length) + 1);
    value[0] = critical;
    EXPECT_EQ(VELT_GetExtValue(handle, i, static_cast<uint32_t>(length), value.data() + 1), 0);
    o.values.push_back(std::move(value));
  }
  o.keyUsage = VELT_GetExtKeyUsage(handle, &o.usage);
  BasicConstraintsRecord bc;
  std::memset(&bc, kPattern, sizeof bc);
  o.basicConstraints = VELT_GetExtBasicConstrainits(handle, &bc);
  const auto* b = reinterpret_cast<const uint8_t*>(&bc);
  o.constraints.assign(b, b + sizeof bc);
  EXPECT_EQ(VELT_GetCertExtFinal(handle), 0);
  return o;
}

// The content octets of every identifier the library looks up: the name
// slots' types, the decoders' extensions, the registry, the algorithm and
// attribute factories' keys (written from the library's tables by
// scripts/make-fuzz-dictionaries.py).
struct LookedUp {
  // The length is stored with the octets because the contents of an identifier may include a zero
  // octet, where a search for the end of the string would stop too early.
  size_t count;
  const char* octets;
};
constexpr LookedUp kLookedUp[] = {
#include "der_identifiers.inc"
};

Bytes lookedUpKey(const LookedUp& k) {
  return Bytes(reinterpret_cast<const uint8_t*>(k.octets),
               reinterpret_cast<const uint8_t*>(k.octets) + k.count);
}

// observe for the certificate with id in place, leaving out a value that
// holds the identifier itself.
Observed observeAt(const IdentifierPlace& place, const Bytes& id) {
  Observed o = observe(place.build(id));
  // The value is emptied, not removed, so the number of extensions still takes part in the
  // comparison. The same is done to the expected result, which goes through this function as well.
  if (place.firstValueHoldsId && !o.values.empty()) o.values[0].clear();
  return o;
}

// An identifier that is in no table, in the place of the long one: what
// the functions must give when the long identifier matches no key.
Bytes unknownIdentifier() { return oid("1.3.6.1.4.1.99999.1"); }

// Every place, with identifiers 256 octets longer than each looked-up key
// and ending with it: the certificate reads exactly as with an unknown
// identifier there, and no lookup reads past its key.
TEST(HostileIdentifiers, EndingLikeEveryLookedUpKey) {
  for (const IdentifierPlace& place : identifierPlaces()) {
    SCOPED_TRACE(place.name);
    const Observed expected = observeAt(place, unknownIdentifier());
    // The reference must itself have decoded. Otherwise two equal failures would pass for
    // agreement and the comparisons below would prove nothing.
    ASSERT_EQ(expected.info, kOk);
    ASSERT_EQ(expected.init, kOk);
    for (const LookedUp& k : kLookedUp) {
      const Bytes key = lookedUpKey(k);
      SCOPED_TRACE(test::toHex(key));
      // For the key 55 04 03 the identifier has 259 octets: 55, then 255 times 01, then 55 04 03.
      // 259 is 0x103, so its low octet equals the key's length 3, and a lookup that kept the
      // length in one octet, or compared only the ends, would find a match.
      const Bytes id = tlv(0x06, identifierEndingLike(key, key.size() + 256));
      ASSERT_TRUE(observeAt(place, id) == expected);
    }
  }
}

// The same up to megabytes, for the keys each place looks up, once through
// the whole table check (two calls of each function, records well formed).
TEST(HostileIdentifiers, MegabyteIdentifiersEndingLikeAKey) {
  const char* const keys[] = {kCommonName, kCountryName, kKeyUsage, kBasicConstraints,
                              kSha256WithRsa, kRsaEncryption, kSha1, kRegInfoCertReq,
                              "1.2.840.10040.4.1"};
  // Both sizes are multiples of 65536, so the low 16 bits of the identifier's length equal the
  // key's length. This catches a length cut to 16 bits, as the 256 of the test above catches one
  // cut to 8.
  const size_t extra[] = {0x10000, 0x100000};
  for (const IdentifierPlace& place : identifierPlaces()) {
    SCOPED_TRACE(place.name);
    const Observed expected = observeAt(place, unknownIdentifier());
    for (size_t i = 0; i < sizeof keys / sizeof keys[0]; ++i) {
      SCOPED_TRACE(keys[i]);
      const Bytes key = oidContents(keys[i]);
      // The largest only for one key a place: the run time stays short.
      for (size_t e : extra) {
        if (e > 0x10000 && i != 0) continue;
        const Bytes id = tlv(0x06, identifierEndingLike(key, key.size() + e));
        ASSERT_TRUE(observeAt(place, id) == expected);
        // observeAt makes each call once. The full check adds the linter, the repeated calls and
        // the well-formed record, and is kept to the largest size, which only the first key
        // reaches.
        if (e > 0x10000) runBoth(place.build(id), kOk, kOk);
      }
    }
  }
}

}  // namespace
}  // namespace hostile
}  // namespace velt
