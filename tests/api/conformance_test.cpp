// The library against OpenSSL over every certificate of the system's CA store
// and of the generated corpus: the summary record (version, serial number
// text, both algorithms, the ten name attributes of issuer and subject, the
// local dates in UTC+8, the public key), every extension (identifier text,
// criticality, DER value), key usage and basic constraints must all agree.
#include <gtest/gtest.h>
#include <iconv.h>
#include <openssl/asn1.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "api/api_test_support.h"
#include "support/hex.h"
#include "support/test_files.h"
#include "support/time_zone.h"
#include "velt.h"

namespace velt {
namespace testing {
namespace {

using test::caStoreCertificates;
using test::CorpusCertificate;
using test::generatedCertificates;
using test::kUtcPlus8;
using test::ScopedTimeZone;

// Lets a unique_ptr give the certificate back through X509_free, so compareAll releases it at the
// end of each round and also when an assertion there returns early.
struct X509Deleter {
  void operator()(X509* x) const { X509_free(x); }
};
using X509Ptr = std::unique_ptr<X509, X509Deleter>;

// The algorithm identifiers the library's registry holds: only these give a
// text in the summary record, every other one leaves it empty.
const std::set<std::string> kRegisteredAlgorithms = {
    "1-3-14-3-2-26",        "1-2-840-113549-1-1",   "1-2-840-113549-1-1-1", "1-2-840-113549-1-1-2",
    "1-2-840-113549-1-1-3", "1-2-840-113549-1-1-4", "1-2-840-113549-1-1-5", "1-2-840-113549-1-1-6",
    "1-2-840-113549-2-5",   "1-2-840-113549-2-6",   "1-3-14-3-2-7",
};

std::string dashed(const ASN1_OBJECT* object) {
  char dotted[256];
  OBJ_obj2txt(dotted, sizeof dotted, object, 1);
  std::string text = dotted;
  for (char& c : text)
    if (c == '.') c = '-';
  return text;
}

// The serial number's content octets in hex, without tag and length. Encoding first and stepping
// over the header keeps the leading zero octet that a positive number with its top bit set needs:
// 255 encodes as 02 02 00 FF and gives "00 FF", where the bare magnitude would give only "FF".
std::string contentHex(const ASN1_INTEGER* serial) {
  unsigned char* encoded = nullptr;
  // With a null output pointer OpenSSL allocates the buffer itself, and this function must free
  // it.
  const int n = i2d_ASN1_INTEGER(const_cast<ASN1_INTEGER*>(serial), &encoded);
  // ASN1_get_object moves the pointer it is given to the first content octet, so it gets a copy;
  // encoded has to keep the start of the buffer for OPENSSL_free.
  const unsigned char* p = encoded;
  long length = 0;
  int tag = 0;
  int cls = 0;
  ASN1_get_object(&p, &length, &tag, &cls, n);
  const std::string hex = test::toHex(p, static_cast<size_t>(length));
  OPENSSL_free(encoded);
  return hex;
}

// UTF-8 in the GB code page, character by character; a character the code
// page lacks becomes '?', as in the library's conversion.
std::string utf8ToGb(const std::string& utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  // Without this converter the marker text goes into the comparison and makes the mismatch explain
  // itself.
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<no iconv GBK>";
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const uint8_t c = static_cast<uint8_t>(utf8[i]);
    // The lead byte tells the length of the character: 110xxxxx starts two bytes, 1110xxxx three,
    // anything else from 0x80 up is taken as four. For E4 B8 AD, 0xE4 >> 4 is 14, so three bytes
    // are converted together.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    // A character cut off at the end of the text takes only the bytes that are left, so the copy
    // stays inside the string.
    if (i + n > utf8.size()) n = utf8.size() - i;
    char in[4];
    std::memcpy(in, utf8.data() + i, n);
    char converted[8];
    char* inp = in;
    size_t inLeft = n;
    char* outp = converted;
    size_t outLeft = sizeof converted;
    // Puts the descriptor back in its initial state, so that a character that failed has no effect
    // on the next one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Each character is converted on its own, so a failure costs one '?' and the loop goes on
    // after it. On success outLeft has shrunk by the bytes written: a two-byte result leaves 6 of
    // 8, and 2 are appended.
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1))
      out += '?';
    else
      out.append(converted, sizeof converted - outLeft);
    i += n;
  }
  iconv_close(cd);
  return out;
}

// What the library must put in a name slot for OpenSSL's first value of the
// attribute; false when the value's type is not one of those compared.
bool expectedSlot(const X509_NAME* name, const char* dotted, std::string* text) {
  ASN1_OBJECT* object = OBJ_txt2obj(dotted, 1);
  // Starting at -1 searches from the first entry, so of several values of one attribute the first
  // is found. The object serves only this search and is freed right after it.
  const int index = X509_NAME_get_index_by_OBJ(name, object, -1);
  ASN1_OBJECT_free(object);
  text->clear();
  // An absent attribute still counts as comparable: the expected text is empty, and compareName
  // then checks that the slot is empty too.
  if (index < 0) return true;
  const ASN1_STRING* value = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
  const std::string octets(reinterpret_cast<const char*>(ASN1_STRING_get0_data(value)),
                           static_cast<size_t>(ASN1_STRING_length(value)));
  switch (ASN1_STRING_type(value)) {
    // These two types are taken over octet for octet, with no code page conversion.
    case V_ASN1_PRINTABLESTRING:
    case V_ASN1_IA5STRING:
      *text = octets;
      break;
    case V_ASN1_UTF8STRING:
      *text = utf8ToGb(octets);
      break;
    // Two-byte characters go through UTF-8 first, so both Unicode types share utf8ToGb. A value
    // OpenSSL cannot convert is left out of the comparison.
    case V_ASN1_BMPSTRING: {
      unsigned char* utf8 = nullptr;
      const int n = ASN1_STRING_to_UTF8(&utf8, value);
      if (n < 0) return false;
      *text = utf8ToGb(std::string(reinterpret_cast<char*>(utf8), static_cast<size_t>(n)));
      OPENSSL_free(utf8);
      break;
    }
    // Other string types, such as T61String, give no expectation, and compareName skips the slot.
    default:
      return false;
  }
  // The slot is read as a C string, so whatever follows an embedded zero cannot be part of the
  // expected text.
  const size_t zero = text->find('\0');
  if (zero != std::string::npos) text->resize(zero);
  // A slot has 256 bytes, one of them for the terminating zero. The cut counts bytes, not
  // characters: 128 two-byte characters make 256 bytes, and the last one keeps only its first
  // byte.
  if (text->size() > 255) text->resize(255);
  return true;
}

// Checks one name, issuer or subject, slot by slot. The pairing of identifier and field in the
// table is what is tested here, so a new slot in the record needs its row or a place among the
// reserved ones below.
void compareName(const X509_NAME* name, const NameRecord& record, const char* which) {
  struct Slot {
    const char* dotted;
    const char* field;
    const char* label;
  };
  const Slot slots[] = {
      {"2.5.4.6", record.countryName, "countryName"},
      {"2.5.4.10", record.organizationName, "organizationName"},
      {"2.5.4.11", record.organizationalUnitName, "organizationalUnitName"},
      {"2.5.4.8", record.stateOrProvinceName, "stateOrProvinceName"},
      {"2.5.4.3", record.commonName, "commonName"},
      {"2.5.4.7", record.localityName, "localityName"},
      {"2.5.4.42", record.givenName, "givenName"},
      {"1.2.840.113549.1.9.1", record.emailAddress, "emailAddress"},
      {"2.5.4.20", record.telephoneNumber, "telephoneNumber"},
      {"2.5.4.1", record.aliasedEntryName, "aliasedEntryName"},
  };
  for (const Slot& slot : slots) {
    std::string text;
    if (!expectedSlot(name, slot.dotted, &text)) continue;
    SCOPED_TRACE(std::string(which) + " " + slot.label);
    EXPECT_TRUE(fieldHolds(slot.field, 256, text));
  }
  for (const char* reserved :
       {record.reserved6, record.reserved7, record.reserved9, record.reserved11, record.reserved12,
        record.reserved13, record.reserved15})
    EXPECT_TRUE(allBytesAre(reserved, 256, 0)) << which << " reserved slot";
}

// The local date in UTC+8 of an OpenSSL time. OpenSSL reads a UTCTime's
// two-digit year as RFC 5280 does (1950 to 2049); the library reads it in a
// window around the current year (c - 50 to c + 49: 1976 to 2075 in 2026),
// so a UTCTime before the window's start is a century later in its record
// (a notBefore of 1970-01-01 reads as 2070-01-01). That reading is applied
// here; every other part of the date must agree.
std::string dateInUtcPlus8(const ASN1_TIME* time) {
  std::tm tm{};
  if (!ASN1_TIME_to_tm(time, &tm)) return "<unreadable>";
  // Only a UTCTime has a two-digit year; a GeneralizedTime carries all four digits and must not be
  // moved.
  if (ASN1_STRING_type(time) == V_ASN1_UTCTIME) {
    const std::time_t now = std::time(nullptr);
    // compareAll holds the zone at UTC+8 while this runs, so the current year is the one in that
    // zone. If the local time cannot be had, 2050 stands in for the year and the window starts at
    // 2000.
    const std::tm* local = std::localtime(&now);
    const int windowStart = (local ? local->tm_year + 1900 : 2050) - 50;
    while (tm.tm_year + 1900 < windowStart) tm.tm_year += 100;
  }
  // The shift normalizes the whole date, so it can change day, month and year: 20:00 on 31
  // December in UTC becomes 1 January of the next year.
  if (!OPENSSL_gmtime_adj(&tm, 0, 8 * 3600)) return "<unadjustable>";
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return date;
}

// Text and kind follow separate rules. A registered identifier gives a text, but only a few give a
// kind other than 0, and which ones depends on whether the field is the signature's or the key's:
// 1-2-840-113549-1-1-5 as signature algorithm has its text and kind 0.
void compareAlgorithm(const ASN1_OBJECT* object, const char* text, int32_t kind, bool signature) {
  const std::string oid = dashed(object);
  SCOPED_TRACE(oid);
  EXPECT_TRUE(fieldHolds(text, 128, kRegisteredAlgorithms.count(oid) ? oid : ""));
  int32_t expectedKind = 0;
  if (signature) {
    if (oid == "1-3-14-3-2-26") expectedKind = 1;
    if (oid == "1-2-840-113549-2-5") expectedKind = 2;
  } else if (oid == "1-2-840-113549-1-1-1") {
    expectedKind = 3;
  }
  EXPECT_EQ(kind, expectedKind);
}

// Compares the fixed record. A failed assertion leaves only this function, so compareAll still
// goes on to the extensions of the same certificate.
void compareSummary(X509* x, const Bytes& der) {
  auto record = newRecord(0xAB);
  const int32_t result = VELT_GetCertInfo(der.data(), size32(der), record.get());
  const ASN1_BIT_STRING* keyBits = X509_get0_pubkey_bitstr(x);
  const ASN1_INTEGER* serial = X509_get0_serialNumber(x);
  // Fields too big for the record are reported (-4016); none in the corpora.
  ASSERT_EQ(result, VELT_OK) << "key " << ASN1_STRING_length(keyBits) << " bytes";

  // Both sides give the encoded number, which is one less than the usual name: 2 for a v3
  // certificate.
  EXPECT_EQ(record->version, X509_get_version(x));
  EXPECT_FIELD(record->serialNumber, contentHex(serial));

  // This is the algorithm that stands beside the signature, outside the signed part. OpenSSL hands
  // out pointers into the certificate here, so nothing is freed.
  const X509_ALGOR* outer = nullptr;
  X509_get0_signature(nullptr, &outer, x);
  const ASN1_OBJECT* outerObject = nullptr;
  X509_ALGOR_get0(&outerObject, nullptr, nullptr, outer);
  compareAlgorithm(outerObject, record->signatureAlgorithm, record->signatureAlgorithmKind, true);

  compareName(X509_get_issuer_name(x), record->issuer, "issuer");
  compareName(X509_get_subject_name(x), record->subject, "subject");

  EXPECT_FIELD(record->notBefore, dateInUtcPlus8(X509_get0_notBefore(x)));
  EXPECT_FIELD(record->notAfter, dateInUtcPlus8(X509_get0_notAfter(x)));

  // The key is the content of the BIT STRING without its octet of unused bits. Both pointers
  // belong to the certificate.
  ASN1_OBJECT* keyObject = nullptr;
  const unsigned char* key = nullptr;
  int keyLength = 0;
  ASSERT_EQ(X509_PUBKEY_get0_param(&keyObject, &key, &keyLength, nullptr, X509_get_X509_PUBKEY(x)),
            1);
  // Must stop on a mismatch, because keyLength is next used as an offset into the record's array
  // and to work out how much of it is left.
  ASSERT_EQ(record->publicKeyLength, keyLength);
  EXPECT_EQ(test::toHex(record->publicKey, static_cast<size_t>(keyLength)),
            test::toHex(key, static_cast<size_t>(keyLength)));
  EXPECT_TRUE(allBytesAre(record->publicKey + keyLength,
                          sizeof record->publicKey - static_cast<size_t>(keyLength), 0));
  compareAlgorithm(keyObject, record->publicKeyAlgorithm, record->publicKeyAlgorithmKind, false);
}

void compareExtensions(X509* x, const Bytes& der) {
  ScopedHandle handle;
  int32_t count = -1;
  ASSERT_EQ(handle.open(der, &count), VELT_OK);
  // Equal counts let the loop use one index for both libraries; order is therefore part of what is
  // compared.
  ASSERT_EQ(count, X509_get_ext_count(x));
  for (int32_t i = 0; i < count; ++i) {
    X509_EXTENSION* ext = X509_get_ext(x, i);
    const std::string oid = dashed(X509_EXTENSION_get_object(ext));
    SCOPED_TRACE("extension " + std::to_string(i) + " " + oid);
    char name[128];
    // The values set before the call, 7 and -1, are ones a correct answer cannot have, so an
    // output left unwritten shows up.
    unsigned char critical = 7;
    int32_t length = -1;
    ASSERT_EQ(VELT_GetExtAttr(handle.get(), i, sizeof name, name, &critical, &length), VELT_OK);
    EXPECT_EQ(name, oid);
    EXPECT_EQ(critical, X509_EXTENSION_get_critical(ext) ? 1 : 0);
    unsigned char* encoded = nullptr;
    // Encoding the OCTET STRING again puts its tag and length in front of the content, which is
    // the form the library returns as the value.
    const int n = i2d_ASN1_OCTET_STRING(X509_EXTENSION_get_data(ext), &encoded);
    ASSERT_GT(n, 0);
    const Bytes value(encoded, encoded + n);
    OPENSSL_free(encoded);
    EXPECT_EQ(length, n);
    // The buffer has exactly the encoded size, so this also checks that an exact fit is enough.
    Bytes buffer(static_cast<size_t>(n));
    ASSERT_EQ(VELT_GetExtValue(handle.get(), i, static_cast<uint32_t>(n), buffer.data()), VELT_OK);
    EXPECT_EQ(buffer, value);
  }

  // Key usage: the first 32 bits as an integer, and the data octets.
  int32_t usage = 0;
  unsigned char raw[64];
  int32_t rawLength = sizeof raw;
  auto* bits = static_cast<ASN1_BIT_STRING*>(X509_get_ext_d2i(x, NID_key_usage, nullptr, nullptr));
  // X509_get_ext_d2i gives null both for an absent extension and for one it cannot decode. The
  // search by identifier tells them apart: absent must give the absent code, present must decode.
  if (X509_get_ext_by_NID(x, NID_key_usage, -1) < 0) {
    EXPECT_EQ(VELT_GetExtKeyUsage(handle.get(), &usage), VELT_E_EXTENSION_ABSENT);
    EXPECT_EQ(VELT_GetRawKeyUsage(handle.get(), raw, &rawLength), VELT_E_EXTENSION_ABSENT);
  } else {
    ASSERT_NE(bits, nullptr);
    uint32_t expected = 0;
    // Bit 0 of a BIT STRING is the top bit of its first octet, but it becomes the lowest bit of
    // the integer: A0 has bits 0 and 2 set and gives 1 + 4 = 5.
    for (int b = 0; b < 32; ++b)
      if (ASN1_BIT_STRING_get_bit(bits, b)) expected |= 1u << b;
    ASSERT_EQ(VELT_GetExtKeyUsage(handle.get(), &usage), VELT_OK);
    EXPECT_EQ(static_cast<uint32_t>(usage), expected);
    ASSERT_EQ(VELT_GetRawKeyUsage(handle.get(), raw, &rawLength), VELT_OK);
    EXPECT_EQ(test::toHex(raw, static_cast<size_t>(rawLength)),
              test::toHex(bits->data, static_cast<size_t>(bits->length)));
  }
  ASN1_BIT_STRING_free(bits);

  BasicConstraintsRecord constraints;
  auto* bc =
      static_cast<BASIC_CONSTRAINTS*>(X509_get_ext_d2i(x, NID_basic_constraints, nullptr, nullptr));
  if (X509_get_ext_by_NID(x, NID_basic_constraints, -1) < 0) {
    EXPECT_EQ(VELT_GetExtBasicConstrainits(handle.get(), &constraints), VELT_E_EXTENSION_ABSENT);
  } else {
    ASSERT_NE(bc, nullptr);
    ASSERT_EQ(VELT_GetExtBasicConstrainits(handle.get(), &constraints), VELT_OK);
    // OpenSSL may hold any non-zero number for true, so it is brought to 1 before comparing.
    EXPECT_EQ(constraints.cA, bc->ca ? 1 : 0);
    // The record is packed, and the expectation macro takes its arguments by reference; the copy
    // gives it an aligned integer.
    const int32_t pathLength = constraints.pathLength;
    // A missing path length is expected as 0, so the record does not tell it from an explicit 0.
    EXPECT_EQ(pathLength, bc->pathlen ? static_cast<int32_t>(ASN1_INTEGER_get(bc->pathlen)) : 0);
  }
  BASIC_CONSTRAINTS_free(bc);
}

void compareAll(const std::vector<CorpusCertificate>& certificates) {
  // Must outlive the loop: the dates in the summary are local ones, and dateInUtcPlus8 expects
  // them in this zone.
  ScopedTimeZone zone(kUtcPlus8);
  for (const CorpusCertificate& c : certificates) {
    SCOPED_TRACE(c.origin);
    // d2i_X509 advances the pointer it reads from, so it gets a copy and the corpus entry stays
    // usable for the comparisons.
    const unsigned char* p = c.der.data();
    X509Ptr x(d2i_X509(nullptr, &p, static_cast<long>(c.der.size())));
    ASSERT_TRUE(x) << "OpenSSL cannot read it";
    compareSummary(x.get(), c.der);
    compareExtensions(x.get(), c.der);
  }
}

TEST(ConformanceTest, CaStoreAgreesWithOpenSsl) {
  const std::vector<CorpusCertificate> certificates = caStoreCertificates(VELT_CA_STORE_DIR);
  // With an empty list the loop would check nothing and the test would pass, so a wrong or empty
  // directory has to fail here.
  ASSERT_FALSE(certificates.empty()) << "no certificates in " << VELT_CA_STORE_DIR;
  compareAll(certificates);
}

TEST(ConformanceTest, GeneratedCorpusAgreesWithOpenSsl) {
  const std::vector<CorpusCertificate> certificates = generatedCertificates(VELT_CORPUS_DIR);
  // Guards against a corpus that was not generated, which would otherwise pass unnoticed.
  ASSERT_FALSE(certificates.empty()) << "no certificates in " << VELT_CORPUS_DIR;
  compareAll(certificates);
}

}  // namespace
}  // namespace testing
}  // namespace velt
