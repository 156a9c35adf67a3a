// velt.dll as an application sees it: loaded with LoadLibrary, its eight
// functions found with GetProcAddress by plain name, no import library and
// nothing of velt linked in. Only velt.h is shared with the DLL, so these
// tests check that the header's records match what the DLL writes, and that
// every function gives its documented results on the sample certificates
// (in DER, one file per certificate, in the directory named on the command
// line) and on bad input.
//
//   velt_dll_app_test path\to\velt.dll SAMPLE_DER_DIR [gtest options]
//
// Texts from BMPString and UTF8String values arrive in the active ANSI code
// page, 936 (GBK) under the test environment; the validity dates are local
// dates, and the samples' noon UTC gives the same day in any zone within
// eleven hours of UTC (the tests run with TZ=UTC0).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/hex.h"
#include "velt.h"

namespace {

using Bytes = std::vector<unsigned char>;
using velt::test::fromHex;
using velt::test::toHex;

// The eight functions as GetProcAddress gives them, typed by the header.
struct Api {
  // decltype leaves its operand unevaluated, so naming the functions here creates no reference the
  // linker would have to satisfy. A changed signature in velt.h changes these pointer types with
  // it, and calls that no longer fit then fail to compile. The members stay null until loadApi
  // fills them.
  decltype(&VELT_GetCertInfo) getCertInfo = nullptr;
  decltype(&VELT_GetCertExtInit) getCertExtInit = nullptr;
  decltype(&VELT_GetExtAttr) getExtAttr = nullptr;
  decltype(&VELT_GetExtValue) getExtValue = nullptr;
  decltype(&VELT_GetCertExtFinal) getCertExtFinal = nullptr;
  decltype(&VELT_GetExtKeyUsage) getExtKeyUsage = nullptr;
  decltype(&VELT_GetRawKeyUsage) getRawKeyUsage = nullptr;
  decltype(&VELT_GetExtBasicConstrainits) getExtBasicConstraints = nullptr;
};

// Filled once by main before any test runs. The tests and Handle call through it without a null
// check, so they depend on main stopping when an export is missing. The pointers are valid only
// while the DLL stays loaded.
Api api;
std::string sampleDir;

// Function is deduced from the api member whose address is passed, so the cast target follows the
// header's type and no caller has to spell it out.
template <typename Function>
bool resolve(HMODULE dll, const char* name, Function* out) {
  // Through the generic function pointer type: FARPROC itself has another
  // signature, and the cast says only "this export has the header's type".
  const auto generic = reinterpret_cast<void (*)()>(GetProcAddress(dll, name));
  // A missing export leaves *out as it was and is reported by name, so the caller can go on to
  // look up the others.
  if (!generic) {
    std::fprintf(stderr, "%s: not exported\n", name);
    return false;
  }
  *out = reinterpret_cast<Function>(generic);
  return true;
}

// In the lines below, resolve stands to the left of && so that it is called even when ok is
// already false. One run then lists all the missing exports; with the operands swapped, the first
// miss would short-circuit the rest.
bool loadApi(HMODULE dll) {
  bool ok = resolve(dll, "VELT_GetCertInfo", &api.getCertInfo);
  ok = resolve(dll, "VELT_GetCertExtInit", &api.getCertExtInit) && ok;
  ok = resolve(dll, "VELT_GetExtAttr", &api.getExtAttr) && ok;
  ok = resolve(dll, "VELT_GetExtValue", &api.getExtValue) && ok;
  ok = resolve(dll, "VELT_GetCertExtFinal", &api.getCertExtFinal) && ok;
  ok = resolve(dll, "VELT_GetExtKeyUsage", &api.getExtKeyUsage) && ok;
  ok = resolve(dll, "VELT_GetRawKeyUsage", &api.getRawKeyUsage) && ok;
  // GetProcAddress matches names letter by letter, so this string has to keep the spelling of the
  // declaration in velt.h. The member on our side is free to be spelled differently.
  ok = resolve(dll, "VELT_GetExtBasicConstrainits", &api.getExtBasicConstraints) && ok;
  return ok;
}

// An unreadable or empty file gives an empty vector and a non-fatal failure: the calling test is
// marked as failed but goes on, usually to stop at its next ASSERT.
Bytes readSample(const char* name) {
  const std::string path = sampleDir + "/" + name;
  // Without the binary flag, Windows would turn CR LF pairs into LF and treat a 0x1A byte as the
  // end of the file, and DER may contain both.
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as the declaration
  // of a function named data.
  Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.empty()) ADD_FAILURE() << "cannot read " << path;
  return data;
}

int32_t lengthOf(const Bytes& bytes) { return static_cast<int32_t>(bytes.size()); }

// A decoded certificate's handle, released at the end of the scope.
class Handle {
 public:
  // A constructor can't use ASSERT_EQ, so the result is only stored, and the test has to check
  // result() before it uses the handle.
  explicit Handle(const Bytes& der) {
    result_ = api.getCertExtInit(der.data(), lengthOf(der), &count_, &handle_);
  }
  // Runs after a failed open too. handle_ is then still null, because a failing
  // VELT_GetCertExtInit leaves the caller's variable alone, and VELT_GetCertExtFinal accepts null;
  // DllExtensions.ReturnCodes checks both.
  ~Handle() { api.getCertExtFinal(handle_); }
  // A copy would hold the same pointer, and the two destructors would release it twice.
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  int32_t result() const { return result_; }
  int32_t count() const { return count_; }
  CertExtHandle* get() const { return handle_; }

 private:
  CertExtHandle* handle_ = nullptr;
  // Starts at -1 so that a count the DLL never wrote can't pass for a certificate with no
  // extensions, whose count is 0.
  int32_t count_ = -1;
  int32_t result_ = 0;
};

// ---- expected contents of the samples ---------------------------------------

// GBK octets of the Chinese subject values.
constexpr char kGbTestCertificate[] = "\xB2\xE2\xCA\xD4\xD6\xA4\xCA\xE9";  // 测试证书
// Written as octets so that the expected value doesn't depend on the encoding the compiler assumes
// for this source.
constexpr char kGbBeijing[] = "\xB1\xB1\xBE\xA9";                           // 北京
constexpr char kGbSampleOrganisation[] = "\xCA\xBE\xC0\xFD\xB5\xA5\xCE\xBB";  // 示例单位

using Slot = char (NameRecord::*)[256];

// A pointer to member picks the slot, so a name is described by its filled attributes only, in any
// order. Slots that aren't listed are expected to be all zero.
struct NameValue {
  Slot slot;
  const char* text;
};

// The value is hex text without the OCTET STRING's own tag and length. The DLL returns them as
// well, so the test puts them in front before comparing.
struct ExtensionRow {
  const char* id;       // dashed identifier
  unsigned char critical;
  const char* value;    // the extnValue OCTET STRING's contents
};

// The rows in samples() are initialised by position: a member added, removed or moved here needs
// the same change in every row.
struct Sample {
  const char* file;
  // The number as encoded in the certificate, one less than the usual name: 2 for a v3
  // certificate, 0 for v1.der.
  int32_t version;
  // All the INTEGER's content octets, including a leading zero that only keeps the number
  // positive. many-ext.pem.der therefore starts with 00 before C0, whose top bit is set.
  const char* serialNumber;
  const char* signatureAlgorithm;
  int32_t signatureAlgorithmKind;
  const char* notBefore;
  const char* notAfter;
  std::vector<NameValue> issuer;
  std::vector<NameValue> subject;
  // Counts the octets inside the BIT STRING, without its unused-bits octet. For an RSA key this is
  // the whole RSAPublicKey element: 30 82 01 0A is a 4-byte header announcing 266 bytes, 270 in
  // all, and 30 81 89 gives 3 + 137 = 140. The EC key is an uncompressed point, 1 + 32 + 32 = 65.
  int32_t publicKeyLength;
  const char* publicKeyHead;  // the key's first and last eight octets
  // For the RSA keys the tail ends in 02 03 01 00 01, the public exponent 65537, so a key cut
  // short or shifted by a byte shows up here.
  const char* publicKeyTail;
  const char* publicKeyAlgorithm;
  int32_t publicKeyAlgorithmKind;
  // Has to follow the order in the certificate, since a row's position is the index passed to the
  // DLL.
  std::vector<ExtensionRow> extensions;
  // Bit n of the X.509 KeyUsage becomes 1 << n here. ASN.1 counts bits from the top of the first
  // octet, so the order is reversed within each octet: C0 sets bits 0 and 1, giving 0x3. F9 sets
  // bits 0 to 4 and 7, giving 0x9F, and the 80 after it sets bit 8, so F9 80 gives 0x19F.
  int32_t keyUsage;          // -1: no key usage extension
  // The BIT STRING's data octets alone, without tag, length and unused-bits count: 03 03 07 F9 80
  // leaves F9 80.
  const char* rawKeyUsage;
  // 0 doesn't prove that the certificate states a path length: an extension of 30 00 omits both
  // members and also gives 0, with cA 0. Only ca.pem.der states one, 02 01 01, which gives 1.
  int32_t basicConstraints;  // pathLength, or -1: no basic constraints extension
  unsigned char cA;
};

// The issuer in all rows but the EC one, and also the subject of ca.pem.der, which is self-signed.
const std::vector<NameValue> kSampleCa = {
    {&NameRecord::countryName, "CN"},
    {&NameRecord::organizationName, "Velt Samples"},
    {&NameRecord::commonName, "Velt Sample CA"},
};

// Shared by the BMPString and the UTF8String sample, so both encodings have to end in the same
// octets in every slot.
const std::vector<NameValue> kChineseSubject = {
    {&NameRecord::countryName, "CN"},
    {&NameRecord::stateOrProvinceName, kGbBeijing},
    {&NameRecord::organizationName, kGbSampleOrganisation},
    {&NameRecord::commonName, kGbTestCertificate},
};

// The EC sample is self-signed.
const std::vector<NameValue> kSelfSignedEc = {
    {&NameRecord::countryName, "CN"},
    {&NameRecord::organizationName, "Velt Samples"},
    {&NameRecord::commonName, "ec.example.com"},
};

constexpr char kRsaWithSha1[] = "1-2-840-113549-1-1-5";
constexpr char kRsa[] = "1-2-840-113549-1-1-1";
// A SEQUENCE of 22 bytes holding the 20-byte key identifier under context tag 0. Those 20 bytes
// are the subject key identifier in the ca.pem.der row, so a new CA key means changing both
// places.
constexpr char kCaKeyId[] = "30 16 80 14 FB 9B 56 27 AB 45 A4 E6 B9 A5 92 5A 19 FA C6 0B 66 53 0D AD";
constexpr char kZhangSan[] =  // rfc822Name zhang.san@example.cn
    "30 16 81 14 7A 68 61 6E 67 2E 73 61 6E 40 65 78 61 6D 70 6C 65 2E 63 6E";

// Read from the samples with `openssl x509 -text` and `openssl asn1parse`.
// sha256WithRSAEncryption, sha512WithRSAEncryption, ecdsa-with-SHA256 and
// id-ecPublicKey are not in the registry: their texts are empty.
const std::vector<Sample>& samples() {
  // Built on the first call, which comes from a running test, so the namespace-scope vectors
  // copied into it are already initialised.
  static const std::vector<Sample> table = {
      {"cn-bmp.pem.der", 2, "10 03", "", 0, "2025-01-01", "2045-01-01", kSampleCa, kChineseSubject,
       270, "30 82 01 0A 02 82 01 01", "AC CB 03 02 03 01 00 01", kRsa, 3,
       {{"2-5-29-19", 0, "30 00"},
        {"2-5-29-15", 0, "03 02 06 C0"},
        {"2-5-29-17", 0, kZhangSan},
        {"2-5-29-14", 0, "04 14 F1 AB FF 50 0B 45 F6 5C B2 04 B6 CF 05 1B 0A B1 24 CB 13 37"},
        {"2-5-29-35", 0, kCaKeyId}},
       0x3, "C0", 0, 0},
      {"cn-utf8.pem.der", 2, "10 04", "", 0, "2025-01-01", "2045-01-01", kSampleCa, kChineseSubject,
       270, "30 82 01 0A 02 82 01 01", "9F 2C 1B 02 03 01 00 01", kRsa, 3,
       {{"2-5-29-19", 0, "30 00"},
        {"2-5-29-15", 0, "03 02 06 C0"},
        {"2-5-29-17", 0, kZhangSan},
        {"2-5-29-14", 0, "04 14 D4 5D DA DA 59 89 72 11 20 F0 22 E5 01 D2 20 C7 0B BB CA 62"},
        {"2-5-29-35", 0, kCaKeyId}},
       0x3, "C0", 0, 0},
      {"ca.pem.der", 2, "01", "", 0, "2025-01-01", "2045-01-01", kSampleCa, kSampleCa,
       270, "30 82 01 0A 02 82 01 01", "70 0E 05 02 03 01 00 01", kRsa, 3,
       {{"2-5-29-19", 1, "30 06 01 01 FF 02 01 01"},
        {"2-5-29-15", 1, "03 02 01 06"},
        {"2-5-29-14", 0, "04 14 FB 9B 56 27 AB 45 A4 E6 B9 A5 92 5A 19 FA C6 0B 66 53 0D AD"}},
       0x60, "06", 1, 1},
      {"many-ext.pem.der", 2, "00 C0 FF EE 01 23 45 67 89 AB", "", 0, "2025-01-01",
       "2051-01-01", kSampleCa,
       {{&NameRecord::countryName, "CN"},
        {&NameRecord::stateOrProvinceName, "Shanghai"},
        {&NameRecord::localityName, "Pudong"},
        {&NameRecord::organizationName, "Velt Samples"},
        {&NameRecord::organizationalUnitName, "Extensions"},
        {&NameRecord::commonName, "many.example.com"},
        {&NameRecord::emailAddress, "many@example.com"}},
       398, "30 82 01 8A 02 82 01 81", "20 2B 87 02 03 01 00 01", kRsa, 3,
       {{"2-5-29-19", 0, "30 00"},
        {"2-5-29-15", 1, "03 03 07 F9 80"},
        {"2-5-29-37", 0,
         "30 32 06 08 2B 06 01 05 05 07 03 01 06 08 2B 06 01 05 05 07 03 02 06 08 2B 06 01 05"
         "05 07 03 03 06 08 2B 06 01 05 05 07 03 04 06 08 2B 06 01 05 05 07 03 08"},
        {"2-5-29-14", 0, "04 14 53 73 22 A4 AB 94 6C C8 EC 01 51 84 49 3B 9D 5B C1 17 DF E0"},
        {"2-5-29-35", 0, kCaKeyId},
        {"2-5-29-17", 0,
         "30 63 82 0F 77 77 77 2E 65 78 61 6D 70 6C 65 2E 63 6F 6D 82 0D 2A 2E 65 78 61 6D 70"
         "6C 65 2E 6F 72 67 81 13 73 6F 6D 65 6F 6E 65 40 65 78 61 6D 70 6C 65 2E 63 6F 6D 87"
         "04 C0 00 02 01 87 10 20 01 0D B8 00 00 00 00 00 00 00 00 00 00 00 01 86 14 68 74 74"
         "70 73 3A 2F 2F 65 78 61 6D 70 6C 65 2E 63 6F 6D 2F"},
        {"2-5-29-18", 0,
         "30 19 86 17 68 74 74 70 73 3A 2F 2F 63 61 2E 65 78 61 6D 70 6C 65 2E 63 6F 6D 2F"},
        {"2-5-29-32", 0, "30 16 30 06 06 04 55 1D 20 00 30 0C 06 0A 2B 06 01 04 01 83 B2 03 01 02"},
        {"2-5-29-31", 0,
         "30 25 30 23 A0 21 A0 1F 86 1D 68 74 74 70 3A 2F 2F 63 72 6C 2E 65 78 61 6D 70 6C 65"
         "2E 63 6F 6D 2F 63 61 2E 63 72 6C"},
        {"1-3-6-1-5-5-7-1-1", 0,
         "30 50 30 24 06 08 2B 06 01 05 05 07 30 01 86 18 68 74 74 70 3A 2F 2F 6F 63 73 70 2E"
         "65 78 61 6D 70 6C 65 2E 63 6F 6D 2F 30 28 06 08 2B 06 01 05 05 07 30 02 86 1C 68 74"
         "74 70 3A 2F 2F 63 61 2E 65 78 61 6D 70 6C 65 2E 63 6F 6D 2F 63 61 2E 63 65 72"},
        {"2-16-840-1-113730-1-13", 0,
         "16 17 76 65 6C 74 20 73 61 6D 70 6C 65 20 63 65 72 74 69 66 69 63 61 74 65"},
        {"1-3-6-1-4-1-55555-7", 0,
         "0C 17 70 72 69 76 61 74 65 20 65 78 74 65 6E 73 69 6F 6E 20 76 61 6C 75 65"}},
       0x19F, "F9 80", 0, 0},
      {"rsa.der", 2, "10 01", kRsaWithSha1, 0, "2025-01-01", "2045-01-01", kSampleCa,
       {{&NameRecord::countryName, "CN"},
        {&NameRecord::stateOrProvinceName, "Beijing"},
        {&NameRecord::localityName, "Haidian"},
        {&NameRecord::organizationName, "Velt Samples"},
        {&NameRecord::organizationalUnitName, "Engineering"},
        {&NameRecord::commonName, "rsa.example.com"},
        {&NameRecord::emailAddress, "rsa@example.com"}},
       270, "30 82 01 0A 02 82 01 01", "0F EB 85 02 03 01 00 01", kRsa, 3,
       {{"2-5-29-19", 0, "30 00"},
        {"2-5-29-15", 1, "03 02 05 A0"},
        {"2-5-29-37", 0, "30 14 06 08 2B 06 01 05 05 07 03 01 06 08 2B 06 01 05 05 07 03 02"},
        {"2-5-29-14", 0, "04 14 F1 B3 DE F8 F2 28 D1 03 7E E1 53 E4 FD E3 95 83 B6 57 2D D6"},
        {"2-5-29-35", 0, kCaKeyId},
        {"2-5-29-17", 0, "30 11 82 0F 72 73 61 2E 65 78 61 6D 70 6C 65 2E 63 6F 6D"}},
       0x5, "A0", 0, 0},
      {"v1.der", 0, "20 01", kRsaWithSha1, 0, "2025-01-01", "2045-01-01", kSampleCa,
       {{&NameRecord::countryName, "CN"},
        {&NameRecord::organizationName, "Velt Samples"},
        {&NameRecord::commonName, "v1.example.com"}},
       140, "30 81 89 02 81 81 00 B0", "17 00 7B 02 03 01 00 01", kRsa, 3, {}, -1, "", -1, 0},
      {"ec.pem.der", 2, "10 02", "", 0, "2025-01-01", "2045-01-01", kSelfSignedEc, kSelfSignedEc,
       65, "04 0D 30 DF 0C 35 D9 6D", "93 C9 DB 94 D6 86 C5 19", "", 0,
       {{"2-5-29-19", 1, "30 00"},
        {"2-5-29-15", 1, "03 02 03 88"},
        {"2-5-29-17", 0,
         "30 20 82 0E 65 63 2E 65 78 61 6D 70 6C 65 2E 63 6F 6D 82 0E 65 63 2E 65 78 61 6D 70"
         "6C 65 2E 6E 65 74"},
        {"2-5-29-14", 0, "04 14 6E FE E1 EC 25 8C F6 70 07 82 87 2A C2 29 C3 8E A5 EA 18 7B"}},
       0x11, "88", 0, 0},
  };
  return table;
}

NameRecord expectedName(const std::vector<NameValue>& values) {
  NameRecord record;
  // The record is compared as raw bytes, so whatever no text covers has to be zero rather than
  // indeterminate.
  std::memset(&record, 0, sizeof record);
  // The dot binds tighter than .*, so this reads record.*(v.slot). strcpy checks no bounds: a
  // table text must stay below 256 characters.
  for (const NameValue& v : values) std::strcpy(record.*v.slot, v.text);
  return record;
}

// Slot by slot, so that a difference names its attribute.
void expectName(const NameRecord& actual, const std::vector<NameValue>& values, const char* which) {
  const NameRecord expected = expectedName(values);
  // 4352 / 256 gives 17 slots, including those no row of the table fills, such as the one at
  // offset 1536; they have to be zero as well. A slot number in a failure times 256 is the offset
  // listed in the layout test: slot 4 is commonName at 1024.
  for (size_t slot = 0; slot < sizeof(NameRecord) / 256; ++slot) {
    const unsigned char* a = reinterpret_cast<const unsigned char*>(&actual) + slot * 256;
    const unsigned char* e = reinterpret_cast<const unsigned char*>(&expected) + slot * 256;
    // Compares all 256 bytes rather than the strings, so leftovers behind the terminating zero
    // count as a difference.
    EXPECT_EQ(0, std::memcmp(a, e, 256))
        << which << " slot " << slot << ": got " << toHex(a, std::strlen(reinterpret_cast<const char*>(a)))
        << ", expected " << toHex(e, std::strlen(reinterpret_cast<const char*>(e)))
        << " (the rest of the slot zero)";
  }
}

// A text field: the text, then zeros to the field's end.
void expectTextField(const char* field, size_t size, const char* text, const char* name) {
  // The zero fill supplies the terminator and the padding, so only the text itself is copied in;
  // it must not be longer than the field. An empty text demands a field that is zero throughout.
  std::vector<char> expected(size, 0);
  std::memcpy(expected.data(), text, std::strlen(text));
  EXPECT_EQ(0, std::memcmp(field, expected.data(), size))
      << name << ": got \"" << std::string(field, size).c_str() << "\", expected \"" << text
      << "\"";
}

// ---- record layout -----------------------------------------------------------

TEST(DllRecordLayout, HeaderStructsHaveTheDocumentedSizesAndOffsets) {
  struct Row {
    const char* name;
    size_t actual;
    size_t expected;
  };
  // The offsets follow from one another: the issuer at 200 plus 4352 gives notBefore at 4552, two
  // 32-byte dates lead to the subject at 4616, and another 4352 gives publicKeyLength at 8968.
  // BasicConstraintsRecord has to be packed: with natural alignment pathLength would sit at 4 and
  // the size would be 8.
  const Row rows[] = {
      {"sizeof NameRecord", sizeof(NameRecord), 4352},
      {"NameRecord.countryName", offsetof(NameRecord, countryName), 0},
      {"NameRecord.organizationName", offsetof(NameRecord, organizationName), 256},
      {"NameRecord.organizationalUnitName", offsetof(NameRecord, organizationalUnitName), 512},
      {"NameRecord.stateOrProvinceName", offsetof(NameRecord, stateOrProvinceName), 768},
      {"NameRecord.commonName", offsetof(NameRecord, commonName), 1024},
      {"NameRecord.localityName", offsetof(NameRecord, localityName), 1280},
      {"NameRecord.givenName", offsetof(NameRecord, givenName), 2048},
      {"NameRecord.emailAddress", offsetof(NameRecord, emailAddress), 2560},
      {"NameRecord.telephoneNumber", offsetof(NameRecord, telephoneNumber), 3584},
      {"NameRecord.aliasedEntryName", offsetof(NameRecord, aliasedEntryName), 4096},
      {"sizeof CertInfoRecord", sizeof(CertInfoRecord), 10128},
      {"CertInfoRecord.version", offsetof(CertInfoRecord, version), 0},
      {"CertInfoRecord.serialNumber", offsetof(CertInfoRecord, serialNumber), 4},
      {"CertInfoRecord.signatureAlgorithmKind", offsetof(CertInfoRecord, signatureAlgorithmKind), 68},
      {"CertInfoRecord.signatureAlgorithm", offsetof(CertInfoRecord, signatureAlgorithm), 72},
      {"CertInfoRecord.issuer", offsetof(CertInfoRecord, issuer), 200},
      {"CertInfoRecord.notBefore", offsetof(CertInfoRecord, notBefore), 4552},
      {"CertInfoRecord.notAfter", offsetof(CertInfoRecord, notAfter), 4584},
      {"CertInfoRecord.subject", offsetof(CertInfoRecord, subject), 4616},
      {"CertInfoRecord.publicKeyLength", offsetof(CertInfoRecord, publicKeyLength), 8968},
      {"CertInfoRecord.publicKey", offsetof(CertInfoRecord, publicKey), 8972},
      {"CertInfoRecord.publicKeyAlgorithmKind", offsetof(CertInfoRecord, publicKeyAlgorithmKind), 9996},
      {"CertInfoRecord.publicKeyAlgorithm", offsetof(CertInfoRecord, publicKeyAlgorithm), 10000},
      {"sizeof BasicConstraintsRecord", sizeof(BasicConstraintsRecord), 5},
      {"BasicConstraintsRecord.cA", offsetof(BasicConstraintsRecord, cA), 0},
      {"BasicConstraintsRecord.pathLength", offsetof(BasicConstraintsRecord, pathLength), 1},
  };
  for (const Row& row : rows) {
    // The comparison below prints only row.actual and row.expected, so without the trace a failure
    // wouldn't say which field moved.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.actual, row.expected);
  }
}

// The DLL was compiled on its own: read what it writes at the documented
// byte offsets, without the header's structs, and check that it writes
// nothing past the record's 10128 bytes.
TEST(DllRecordLayout, DllWritesEachFieldAtItsOffset) {
  const Bytes der = readSample("v1.der");
  constexpr size_t kGuard = 64;
  // Filled with 0xA5 rather than zero, so that zero padding written past the record's end shows as
  // well.
  std::vector<unsigned char> raw(10128 + kGuard, 0xA5);
  ASSERT_EQ(VELT_OK, api.getCertInfo(der.data(), lengthOf(der),
                                     reinterpret_cast<CertInfoRecord*>(raw.data())));
  // Assembles a little-endian value byte by byte, whatever the alignment. The top byte is widened
  // to uint32_t first, because shifting it as an int could run into the sign bit.
  auto int32At = [&](size_t offset) {
    return static_cast<int32_t>(raw[offset] | raw[offset + 1] << 8 | raw[offset + 2] << 16 |
                                static_cast<uint32_t>(raw[offset + 3]) << 24);
  };
  auto textAt = [&](size_t offset) { return std::string(reinterpret_cast<const char*>(&raw[offset])); };
  EXPECT_EQ(0, int32At(0));
  EXPECT_EQ("20 01", textAt(4));
  EXPECT_EQ(0, int32At(68));
  EXPECT_EQ(kRsaWithSha1, textAt(72));
  EXPECT_EQ("CN", textAt(200 + 0));
  // Offsets inside a name add to the name's own: 200 is the issuer, and 256 is its
  // organizationName slot.
  EXPECT_EQ("Velt Samples", textAt(200 + 256));
  EXPECT_EQ("Velt Sample CA", textAt(200 + 1024));
  EXPECT_EQ("2025-01-01", textAt(4552));
  EXPECT_EQ("2045-01-01", textAt(4584));
  EXPECT_EQ("v1.example.com", textAt(4616 + 1024));
  EXPECT_EQ(140, int32At(8968));
  EXPECT_EQ("30 81 89 02 81 81 00", toHex(&raw[8972], 7));
  EXPECT_EQ(3, int32At(9996));
  EXPECT_EQ(kRsa, textAt(10000));
  // The record's last byte is the end of the publicKeyAlgorithm padding. Zero instead of 0xA5
  // shows that the DLL filled the record right to its end.
  EXPECT_EQ(0, raw[10127]);
  // ASSERT ends the test at the first damaged guard byte, so an overrun gives one message instead
  // of up to 64.
  for (size_t i = 10128; i < raw.size(); ++i) ASSERT_EQ(0xA5, raw[i]) << "written at " << i;
}

// ---- VELT_GetCertInfo ----------------------------------------------------------

TEST(DllCertInfo, SummaryOfEachSample) {
  for (const Sample& s : samples()) {
    SCOPED_TRACE(s.file);
    const Bytes der = readSample(s.file);
    CertInfoRecord record;
    std::memset(&record, 0xA5, sizeof record);  // every byte must be written
    // A fatal failure leaves the whole test, so the samples after this one are then not looked at.
    ASSERT_EQ(VELT_OK, api.getCertInfo(der.data(), lengthOf(der), &record));
    EXPECT_EQ(s.version, record.version);
    expectTextField(record.serialNumber, sizeof record.serialNumber, s.serialNumber, "serialNumber");
    expectTextField(record.signatureAlgorithm, sizeof record.signatureAlgorithm,
                    s.signatureAlgorithm, "signatureAlgorithm");
    EXPECT_EQ(s.signatureAlgorithmKind, record.signatureAlgorithmKind);
    expectName(record.issuer, s.issuer, "issuer");
    expectName(record.subject, s.subject, "subject");
    expectTextField(record.notBefore, sizeof record.notBefore, s.notBefore, "notBefore");
    expectTextField(record.notAfter, sizeof record.notAfter, s.notAfter, "notAfter");
    // Has to be fatal: the checks below use the length to find the key's last octets and the
    // padding behind it.
    ASSERT_EQ(s.publicKeyLength, record.publicKeyLength);
    EXPECT_EQ(s.publicKeyHead, toHex(record.publicKey, 8));
    // With 270 bytes this reads octets 262 to 269.
    EXPECT_EQ(s.publicKeyTail, toHex(record.publicKey + s.publicKeyLength - 8, 8));
    // The rest of the 1024-byte field: 754 zeros behind a 270-byte key.
    const std::vector<unsigned char> zeros(sizeof record.publicKey - s.publicKeyLength, 0);
    EXPECT_EQ(0, std::memcmp(record.publicKey + s.publicKeyLength, zeros.data(), zeros.size()))
        << "publicKey after its " << s.publicKeyLength << " bytes";
    expectTextField(record.publicKeyAlgorithm, sizeof record.publicKeyAlgorithm,
                    s.publicKeyAlgorithm, "publicKeyAlgorithm");
    EXPECT_EQ(s.publicKeyAlgorithmKind, record.publicKeyAlgorithmKind);
  }
}

// The headline of the Chinese samples: a BMPString and a UTF8String common
// name both arrive as the same GBK octets.
TEST(DllCertInfo, BmpAndUtf8CommonNamesArriveAsGbk) {
  // The closing 00 is the string's terminator, so a longer name that merely begins with these
  // eight octets fails too.
  const Bytes expected = fromHex("B2 E2 CA D4 D6 A4 CA E9 00");
  for (const char* file : {"cn-bmp.pem.der", "cn-utf8.pem.der"}) {
    SCOPED_TRACE(file);
    const Bytes der = readSample(file);
    CertInfoRecord record;
    ASSERT_EQ(VELT_OK, api.getCertInfo(der.data(), lengthOf(der), &record));
    EXPECT_EQ(toHex(expected), toHex(reinterpret_cast<const unsigned char*>(record.subject.commonName),
                                     expected.size()));
  }
}

TEST(DllCertInfo, ReturnCodes) {
  const Bytes der = readSample("rsa.der");
  // The rows for length 0 and -1 need a non-null pointer, and data() of an empty vector may be
  // null; the expected code would then be the one for a null argument.
  ASSERT_FALSE(der.empty());
  CertInfoRecord good;
  ASSERT_EQ(VELT_OK, api.getCertInfo(der.data(), lengthOf(der), &good));

  const char pem[] = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";
  // The outer SEQUENCE still announces the full length, which now runs past the bytes given.
  const Bytes truncated(der.begin(), der.begin() + der.size() / 2);
  struct Row {
    const char* name;
    const unsigned char* data;
    int32_t length;
    int32_t result;
  };
  // A complete, well-formed DER element, so what has to be rejected is its type, not its encoding.
  const unsigned char notACertificate[] = {0x05, 0x00};
  // The header announces 0xFFFF content bytes, and three follow.
  const unsigned char garbage[] = {0x30, 0x82, 0xFF, 0xFF, 0x01, 0x02, 0x03};
  const Row rows[] = {
      {"null data", nullptr, lengthOf(der), VELT_E_NULL_ARGUMENT},
      {"NULL instead of a SEQUENCE", notACertificate, 2, VELT_E_UNDECODABLE},
      {"length past the end", garbage, sizeof garbage, VELT_E_UNDECODABLE},
      {"PEM text", reinterpret_cast<const unsigned char*>(pem), static_cast<int32_t>(sizeof pem - 1),
       VELT_E_UNDECODABLE},
      {"first half of a certificate", truncated.data(), lengthOf(truncated), VELT_E_UNDECODABLE},
      {"length 0", der.data(), 0, VELT_E_UNDECODABLE},
      {"negative length", der.data(), -1, VELT_E_UNDECODABLE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CertInfoRecord record = good;  // a failure leaves the record as it was
    EXPECT_EQ(row.result, api.getCertInfo(row.data, row.length, &record));
    EXPECT_EQ(0, std::memcmp(&record, &good, sizeof record));
  }
  EXPECT_EQ(VELT_E_NULL_ARGUMENT, api.getCertInfo(der.data(), lengthOf(der), nullptr));

  // Bytes after the certificate's element are not read.
  Bytes trailing = der;
  // The length passed covers the four extra bytes, so the decoder has to stop at the end of the
  // outer SEQUENCE by itself.
  trailing.insert(trailing.end(), {0xDE, 0xAD, 0xBE, 0xEF});
  CertInfoRecord record;
  ASSERT_EQ(VELT_OK, api.getCertInfo(trailing.data(), lengthOf(trailing), &record));
  EXPECT_EQ(0, std::memcmp(&record, &good, sizeof record));
}

// ---- the extension handle --------------------------------------------------------

TEST(DllExtensions, EachExtensionOfEachSample) {
  for (const Sample& s : samples()) {
    SCOPED_TRACE(s.file);
    Bytes der = readSample(s.file);
    Handle handle(der);
    ASSERT_EQ(VELT_OK, handle.result());
    // Fatal, because the loop below uses the table's positions as indexes into the handle.
    ASSERT_EQ(static_cast<int32_t>(s.extensions.size()), handle.count());
    // The handle holds its own copy: the caller's bytes may go.
    std::fill(der.begin(), der.end(), 0xFF);
    for (size_t i = 0; i < s.extensions.size(); ++i) {
      const ExtensionRow& e = s.extensions[i];
      SCOPED_TRACE(e.id);
      const int32_t index = static_cast<int32_t>(i);
      const Bytes contents = fromHex(e.value);
      ASSERT_LT(contents.size(), 128u);  // short-form length below
      // Rebuilds the element as the DLL returns it, with tag 04 and one length byte: 30 00 becomes
      // 04 02 30 00. The longest value in the table has 101 bytes and becomes 04 65 and so on, 103
      // in all.
      Bytes encoded(contents.size() + 2);
      encoded[0] = 0x04;
      encoded[1] = static_cast<unsigned char>(contents.size());
      std::copy(contents.begin(), contents.end(), encoded.begin() + 2);

      // The size passed to VELT_GetExtAttr counts the terminating zero. 2-5-29-19 has nine
      // characters, so 10 is just enough, and 9 gives the fallback text while the call still
      // returns VELT_OK.
      const size_t idLength = std::strlen(e.id);
      char name[64];
      std::memset(name, 'x', sizeof name);
      // Neither 0 nor 1, so a flag the DLL didn't write can't match the table.
      unsigned char critical = 0xEE;
      int32_t valueLength = -1;
      ASSERT_EQ(VELT_OK, api.getExtAttr(handle.get(), index, static_cast<uint32_t>(idLength + 1),
                                        name, &critical, &valueLength));
      EXPECT_STREQ(e.id, name);
      EXPECT_EQ(e.critical, critical);
      // The reported length includes the tag and length bytes, which makes it the size the caller
      // has to provide for VELT_GetExtValue.
      EXPECT_EQ(lengthOf(encoded), valueLength);
      // One byte short of the text and its zero: "unknown".
      ASSERT_EQ(VELT_OK, api.getExtAttr(handle.get(), index, static_cast<uint32_t>(idLength), name,
                                        nullptr, nullptr));
      EXPECT_STREQ("unknown", name);

      Bytes value(encoded.size() + 8, 0xA5);
      ASSERT_EQ(VELT_OK, api.getExtValue(handle.get(), index,
                                         static_cast<uint32_t>(encoded.size()), value.data()));
      EXPECT_EQ(toHex(encoded), toHex(value.data(), encoded.size()));
      EXPECT_EQ(0xA5, value[encoded.size()]) << "written past the value";
      // Really has the full size while the call is told one byte less. Comparing the whole buffer
      // afterwards also catches a value that was written in part.
      Bytes small(encoded.size(), 0xA5);
      EXPECT_EQ(VELT_E_BUFFER_TOO_SMALL,
                api.getExtValue(handle.get(), index, static_cast<uint32_t>(encoded.size() - 1),
                                small.data()));
      EXPECT_EQ(Bytes(encoded.size(), 0xA5), small) << "written although too small";
    }
  }
}

TEST(DllExtensions, ReturnCodes) {
  const Bytes der = readSample("ca.pem.der");
  const Bytes v1 = readSample("v1.der");
  Handle handle(der);
  ASSERT_EQ(VELT_OK, handle.result());
  // Makes 3 the first index out of range and 2 the last valid one in the checks below.
  ASSERT_EQ(3, handle.count());
  char name[32] = "before";
  unsigned char critical = 7;
  int32_t valueLength = 99;
  unsigned char buffer[64];

  // Null handles.
  EXPECT_EQ(VELT_E_NULL_ARGUMENT, api.getExtAttr(nullptr, 0, sizeof name, name, &critical, &valueLength));
  EXPECT_EQ(VELT_E_NULL_ARGUMENT, api.getExtValue(nullptr, 0, sizeof buffer, buffer));
  // The three variables were given recognisable values, so this shows that a refused call leaves
  // its outputs alone.
  EXPECT_STREQ("before", name);
  EXPECT_EQ(7, critical);
  EXPECT_EQ(99, valueLength);
  EXPECT_EQ(VELT_OK, api.getCertExtFinal(nullptr));

  // Indexes outside 0 .. count - 1.
  for (int32_t index : {-1, 3, 1000}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(VELT_E_EXTENSION_ABSENT,
              api.getExtAttr(handle.get(), index, sizeof name, name, &critical, &valueLength));
    EXPECT_EQ(VELT_E_EXTENSION_ABSENT, api.getExtValue(handle.get(), index, sizeof buffer, buffer));
  }
  // Every output optional.
  EXPECT_EQ(VELT_OK, api.getExtAttr(handle.get(), 0, sizeof name, nullptr, nullptr, nullptr));
  // A null value buffer.
  EXPECT_EQ(VELT_E_NULL_ARGUMENT, api.getExtValue(handle.get(), 0, sizeof buffer, nullptr));

  // A certificate without extensions: count 0, no index is valid.
  Handle none(v1);
  ASSERT_EQ(VELT_OK, none.result());
  EXPECT_EQ(0, none.count());
  EXPECT_EQ(VELT_E_EXTENSION_ABSENT, api.getExtAttr(none.get(), 0, sizeof name, name, nullptr, nullptr));
  EXPECT_EQ(VELT_E_EXTENSION_ABSENT, api.getExtValue(none.get(), 0, sizeof buffer, buffer));

  // Opening: garbage and null pointers leave the caller's variables alone;
  // the count is optional.
  const unsigned char garbage[] = {0x30, 0x03, 0x02, 0x01};
  // Any non-null address will do, as it is never dereferenced. It lets the checks tell a handle
  // left untouched from one set to null.
  CertExtHandle* sentinel = reinterpret_cast<CertExtHandle*>(&buffer);
  CertExtHandle* out = sentinel;
  int32_t count = -5;
  // The garbage promises three content bytes and has only two.
  EXPECT_EQ(VELT_E_UNDECODABLE, api.getCertExtInit(garbage, sizeof garbage, &count, &out));
  EXPECT_EQ(sentinel, out);
  EXPECT_EQ(-5, count);
  EXPECT_EQ(VELT_E_NULL_ARGUMENT, api.getCertExtInit(nullptr, lengthOf(der), &count, &out));
  EXPECT_EQ(VELT_E_NULL_ARGUMENT, api.getCertExtInit(der.data(), lengthOf(der), &count, nullptr));
  EXPECT_EQ(sentinel, out);
  EXPECT_EQ(-5, count);
  ASSERT_EQ(VELT_OK, api.getCertExtInit(der.data(), lengthOf(der), nullptr, &out));
  EXPECT_NE(sentinel, out);
  ASSERT_NE(nullptr, out);
  // Works although no count was asked for: index 2 is the last of the three extensions of
  // ca.pem.der.
  EXPECT_EQ(VELT_OK, api.getExtAttr(out, 2, sizeof name, name, nullptr, nullptr));
  EXPECT_STREQ("2-5-29-14", name);
  // This handle isn't owned by a Handle and has to be released by hand. The checks between the
  // null test and this line are non-fatal, so control always gets here.
  EXPECT_EQ(VELT_OK, api.getCertExtFinal(out));
}

// ---- key usage and basic constraints -------------------------------------------------

TEST(DllExtensionDecoders, KeyUsageAndBasicConstraintsOfEachSample) {
  for (const Sample& s : samples()) {
    SCOPED_TRACE(s.file);
    // The vector from readSample is gone at the end of this declaration; the calls below rely on
    // the handle having copied what it needs.
    const Handle handle(readSample(s.file));
    ASSERT_EQ(VELT_OK, handle.result());

    int32_t usage = -7;
    // Goes both ways: the buffer's capacity on entry, the size of the data on return.
    int32_t length = 64;
    unsigned char raw[64];
    std::memset(raw, 0xA5, sizeof raw);
    if (s.keyUsage < 0) {
      EXPECT_EQ(VELT_E_EXTENSION_ABSENT, api.getExtKeyUsage(handle.get(), &usage));
      EXPECT_EQ(VELT_E_EXTENSION_ABSENT, api.getRawKeyUsage(handle.get(), raw, &length));
      EXPECT_EQ(-7, usage);
      EXPECT_EQ(64, length);
    } else {
      const Bytes expected = fromHex(s.rawKeyUsage);
      const int32_t n = lengthOf(expected);
      ASSERT_EQ(VELT_OK, api.getExtKeyUsage(handle.get(), &usage));
      EXPECT_EQ(s.keyUsage, usage);
      // The size query, a buffer one byte short, then the real call.
      length = 0;
      // A null buffer turns the call into a size query, which succeeds although the capacity given
      // is 0.
      ASSERT_EQ(VELT_OK, api.getRawKeyUsage(handle.get(), nullptr, &length));
      EXPECT_EQ(n, length);
      // Where the usage is a single octet this makes the capacity 0, and with a real buffer that
      // counts as too small. The call fails but still stores the size needed.
      length = n - 1;
      EXPECT_EQ(VELT_E_BUFFER_TOO_SMALL, api.getRawKeyUsage(handle.get(), raw, &length));
      EXPECT_EQ(n, length);
      EXPECT_EQ(0xA5, raw[0]) << "written although too small";
      length = n;
      ASSERT_EQ(VELT_OK, api.getRawKeyUsage(handle.get(), raw, &length));
      EXPECT_EQ(n, length);
      EXPECT_EQ(toHex(expected), toHex(raw, static_cast<size_t>(n)));
      EXPECT_EQ(0xA5, raw[n]) << "written past the data octets";
    }

    // The record is five packed bytes: nothing after them is written.
    unsigned char constraints[sizeof(BasicConstraintsRecord) + 3];
    std::memset(constraints, 0xA5, sizeof constraints);
    auto* record = reinterpret_cast<BasicConstraintsRecord*>(constraints);
    if (s.basicConstraints < 0) {
      EXPECT_EQ(VELT_E_EXTENSION_ABSENT, api.getExtBasicConstraints(handle.get(), record));
      EXPECT_EQ(0xA5, constraints[0]);
    } else {
      ASSERT_EQ(VELT_OK, api.getExtBasicConstraints(handle.get(), record));
      // Reads the byte itself: TRUE is encoded as FF in the certificate but has to arrive as 1.
      EXPECT_EQ(s.cA, constraints[0]);
      const int32_t pathLength = static_cast<int32_t>(
          constraints[1] | constraints[2] << 8 | constraints[3] << 16 |
          static_cast<uint32_t>(constraints[4]) << 24);
      EXPECT_EQ(s.basicConstraints, pathLength);
      // The same number read through the header's struct. It agrees with the bytes at offsets 1 to
      // 4 only if the struct is packed on this side too.
      EXPECT_EQ(s.basicConstraints, record->pathLength);
    }
    // Checked in both branches, so neither a decoded record nor a refused call may touch the byte
    // after the record.
    EXPECT_EQ(0xA5, constraints[5]) << "written past the record";
  }
}

TEST(DllExtensionDecoders, ReturnCodes) {
  int32_t usage = 0;
  int32_t length = 8;
  unsigned char raw[8];
  BasicConstraintsRecord constraints;
  EXPECT_EQ(VELT_E_NULL_ARGUMENT, api.getExtKeyUsage(nullptr, &usage));
  EXPECT_EQ(VELT_E_NULL_ARGUMENT, api.getRawKeyUsage(nullptr, raw, &length));
  EXPECT_EQ(VELT_E_NULL_ARGUMENT, api.getExtBasicConstraints(nullptr, &constraints));

  const Handle handle(readSample("ca.pem.der"));
  ASSERT_EQ(VELT_OK, handle.result());
  // ca.pem.der has both extensions, so with a valid handle the null output is the only reason left
  // for these calls to fail.
  EXPECT_EQ(VELT_E_NULL_ARGUMENT, api.getExtKeyUsage(handle.get(), nullptr));
  EXPECT_EQ(VELT_E_NULL_ARGUMENT, api.getRawKeyUsage(handle.get(), raw, nullptr));
  EXPECT_EQ(VELT_E_NULL_ARGUMENT, api.getExtBasicConstraints(handle.get(), nullptr));
}

}  // namespace

int main(int argc, char** argv) {
  // Takes its own options out of argv and lowers argc, so the check below sees only the program
  // name and the two paths.
  testing::InitGoogleTest(&argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DLL SAMPLE_DER_DIR [gtest options]\n", argv[0]);
    return 2;
  }
  HMODULE dll = LoadLibraryA(argv[1]);
  if (!dll) {
    std::fprintf(stderr, "LoadLibrary(%s) failed, error %lu\n", argv[1], GetLastError());
    return 1;
  }
  // Without all eight functions no test runs, since the tests would call through a null pointer.
  if (!loadApi(dll)) return 1;
  sampleDir = argv[2];
  const int status = RUN_ALL_TESTS();
  // Comes after the last test, because from here on the pointers in api may lead to unmapped code.
  FreeLibrary(dll);
  return status;
}
