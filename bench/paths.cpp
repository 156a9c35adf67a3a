/*
 * Holds the table of named parsers that the benchmark times against each other, and the lookups
 * into it. Each entry takes one DER certificate, does its whole parse and cleanup within the call,
 * and returns an int folded from the fields it read, or -1 on a refusal. The caller adds these
 * ints up, so the parsing has a visible use, and takes a negative one as a refusal. The velt and
 * OpenSSL summaries fill the same per-thread record, while the bare walk at the end gives the cost
 * of merely visiting the encoding.
 */
#include "paths.h"

#include <mbedtls/x509_crt.h>
#include <openssl/asn1.h>
#include <openssl/objects.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "inspect/certificate_json.h"
#include "inspect/inspector.h"
#include "runtime/arena.h"
#include "types/x509/certificate.h"
#include "velt.h"

namespace velt_bench {

namespace {

// One record per thread, so that the threaded runs share nothing.
CertInfoRecord& record() {
  // Static storage keeps the record off both the stack and the heap, so it adds nothing to the
  // allocation count. Its contents last only until the next summary on the same thread.
  thread_local CertInfoRecord r;
  return r;
}

// ---- velt ------------------------------------------------------------------

int veltInfo(const uint8_t* der, size_t length) {
  CertInfoRecord& r = record();
  if (VELT_GetCertInfo(der, static_cast<int32_t>(length), &r) != 0) return -1;
  return r.version + r.publicKeyLength + r.issuer.commonName[0] + r.notAfter[3];
}

// What a caller reading every extension does: the handle, the identifier,
// criticality, length and value of each extension, the three decoders.
int veltExtensions(const uint8_t* der, size_t length) {
  CertExtHandle* handle = nullptr;
  int32_t count = 0;
  // A refusal returns here without a handle to release. Past this line there is no early return,
  // so the Final call below is reached for every opened handle.
  if (VELT_GetCertExtInit(der, static_cast<int32_t>(length), &count, &handle) != 0) return -1;
  int sum = count;
  char name[128];
  unsigned char critical = 0;
  int32_t valueLength = 0;
  unsigned char value[8192];
  for (int32_t i = 0; i < count; ++i) {
    if (VELT_GetExtAttr(handle, i, sizeof name, name, &critical, &valueLength) != 0) continue;
    sum += critical + name[0];
    // A value longer than the buffer is left unread, and an empty one is excluded because
    // valueLength - 1 would index before the array.
    if (valueLength > 0 && static_cast<size_t>(valueLength) <= sizeof value &&
        VELT_GetExtValue(handle, i, sizeof value, value) == 0)
      sum += value[valueLength - 1];
  }
  // A nonzero status from a decoder adds nothing to the sum and does not turn the certificate into
  // a refused one.
  int32_t usage = 0;
  if (VELT_GetExtKeyUsage(handle, &usage) == 0) sum += usage;
  unsigned char raw[16];
  // Goes in as the buffer's capacity and is read back after the call as the length.
  int32_t rawLength = sizeof raw;
  if (VELT_GetRawKeyUsage(handle, raw, &rawLength) == 0) sum += rawLength;
  BasicConstraintsRecord constraints;
  if (VELT_GetExtBasicConstrainits(handle, &constraints) == 0) sum += constraints.cA;
  VELT_GetCertExtFinal(handle);
  return sum;
}

// The certificate tree alone, as a caller of the core library builds it:
// constructed, decoded and destroyed on the heap, without an arena.
int veltTree(const uint8_t* der, size_t length) {
  // The unique_ptr destroys the tree on both returns, so teardown is part of the measured time.
  auto cert = std::make_unique<velt::Certificate>();
  if (cert->decode(der, static_cast<int32_t>(length), nullptr, velt::kFormatBinary) != 0)
    return -1;
  return static_cast<int>(cert->extensionCount());
}

// The same inside an arena, as the exported functions build it.
int veltTreeArena(const uint8_t* der, size_t length) {
  // Declaration order matters: locals die in reverse, so the tree goes first, then the scope, and
  // the arena that backs them last.
  velt::Arena arena;
  velt::ArenaScope scope(&arena);
  auto cert = std::make_unique<velt::Certificate>();
  if (cert->decode(der, static_cast<int32_t>(length), nullptr, velt::kFormatBinary) != 0)
    return -1;
  return static_cast<int>(cert->extensionCount());
}

// ---- OpenSSL ---------------------------------------------------------------

void copyCut(char* field, size_t size, const void* data, size_t n) {
  // Keeps the field's last octet free, so 300 octets into a 256-octet field copy 255. No
  // terminator is written: the caller must have zeroed the field, and size must be at least 1.
  if (n > size - 1) n = size - 1;
  std::memcpy(field, data, n);
}

void copyString(char* field, size_t size, const ASN1_STRING* s) {
  copyCut(field, size, ASN1_STRING_get0_data(s), static_cast<size_t>(ASN1_STRING_length(s)));
}

void fillName(const X509_NAME* name, NameRecord* out) {
  // Supplies the terminators copyCut relies on and leaves absent attributes as empty text.
  std::memset(out, 0, sizeof *out);
  struct Slot {
    int nid;
    char* field;
  };
  const Slot slots[] = {
      {NID_countryName, out->countryName},
      {NID_organizationName, out->organizationName},
      {NID_organizationalUnitName, out->organizationalUnitName},
      {NID_commonName, out->commonName},
      {NID_localityName, out->localityName},
      {NID_stateOrProvinceName, out->stateOrProvinceName},
      {NID_pkcs9_emailAddress, out->emailAddress},
      {NID_givenName, out->givenName},
      {NID_telephoneNumber, out->telephoneNumber},
  };
  for (const Slot& slot : slots) {
    // Starting from -1 searches from the first entry, so when an attribute type is repeated the
    // first one is taken.
    const int i = X509_NAME_get_index_by_NID(name, slot.nid, -1);
    if (i < 0) continue;
    // The slot's pointer carries no array size, so every field listed above must hold at least 256
    // octets.
    copyString(slot.field, 256, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, i)));
  }
}

void writeDate(const ASN1_TIME* t, char* field) {
  std::tm tm{};
  // A time that cannot be converted leaves the field as the caller zeroed it.
  if (!ASN1_TIME_to_tm(t, &tm)) return;
  // tm counts years from 1900 and months from 0: tm_year 131, tm_mon 4, tm_mday 1 gives
  // 2031-05-01.
  std::snprintf(field, 32, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// d2i_X509 and the fields of VELT_GetCertInfo's record: version, serial
// number as hexadecimal text, both algorithms as dotted text, the name
// attributes (their octets as they stand, no conversion), the validity dates
// (UTC) and the public key octets.
int opensslSummary(const uint8_t* der, size_t length) {
  // d2i_X509 advances the pointer it is given, hence the copy.
  const unsigned char* p = der;
  X509* x = d2i_X509(nullptr, &p, static_cast<long>(length));
  if (!x) return -1;
  CertInfoRecord& r = record();
  // The record still holds the previous certificate. Clearing it also terminates the texts written
  // below and gives skipped fields their zero.
  std::memset(&r, 0, sizeof r);
  r.version = static_cast<int32_t>(X509_get_version(x));

  const ASN1_INTEGER* serial = X509_get0_serialNumber(x);
  const unsigned char* octets = ASN1_STRING_get0_data(serial);
  const int n = ASN1_STRING_length(serial);
  static const char kDigits[] = "0123456789ABCDEF";
  char* s = r.serialNumber;
  // At most 21 octets are written, as 21 digit pairs and 20 spaces, 62 characters. The octets 01
  // A3 become "01 A3".
  for (int i = 0; i < n && i < 21; ++i) {
    if (i) *s++ = ' ';
    *s++ = kDigits[octets[i] >> 4];
    *s++ = kDigits[octets[i] & 15];
  }

  const X509_ALGOR* signatureAlgorithm = nullptr;
  // The get0 calls lend pointers into x, so everything needed must be copied into the record
  // before X509_free.
  X509_get0_signature(nullptr, &signatureAlgorithm, x);
  const ASN1_OBJECT* object = nullptr;
  X509_ALGOR_get0(&object, nullptr, nullptr, signatureAlgorithm);
  // The final 1 asks for dotted numbers even when OpenSSL knows a name for the object.
  OBJ_obj2txt(r.signatureAlgorithm, sizeof r.signatureAlgorithm, object, 1);
  const int signatureNid = OBJ_obj2nid(object);
  r.signatureAlgorithmKind = signatureNid == NID_sha1 ? 1 : (signatureNid == NID_md5 ? 2 : 0);

  fillName(X509_get_issuer_name(x), &r.issuer);
  fillName(X509_get_subject_name(x), &r.subject);
  writeDate(X509_get0_notBefore(x), r.notBefore);
  writeDate(X509_get0_notAfter(x), r.notAfter);

  const ASN1_BIT_STRING* key = X509_get0_pubkey_bitstr(x);
  const int keyLength = ASN1_STRING_length(key);
  // A key too large for the field is left out whole, with its length at 0, rather than cut.
  if (keyLength <= static_cast<int>(sizeof r.publicKey)) {
    r.publicKeyLength = keyLength;
    std::memcpy(r.publicKey, ASN1_STRING_get0_data(key), static_cast<size_t>(keyLength));
  }
  const ASN1_OBJECT* keyObject = nullptr;
  X509_PUBKEY_get0_param(const_cast<ASN1_OBJECT**>(&keyObject), nullptr, nullptr, nullptr,
                         X509_get_X509_PUBKEY(x));
  OBJ_obj2txt(r.publicKeyAlgorithm, sizeof r.publicKeyAlgorithm, keyObject, 1);
  if (OBJ_obj2nid(keyObject) == NID_rsaEncryption) r.publicKeyAlgorithmKind = 3;
  X509_free(x);
  // The same fields as in veltInfo, read from the record's own copies, so x may already be freed.
  return r.version + r.publicKeyLength + r.issuer.commonName[0] + r.notAfter[3];
}

// ---- mbedTLS ---------------------------------------------------------------

// mbedtls_x509_crt_parse_der: copies the input and parses the whole
// certificate (names, extensions, the public key) into its structure.
int mbedtlsParse(const uint8_t* der, size_t length) {
  mbedtls_x509_crt crt;
  mbedtls_x509_crt_init(&crt);
  const int status = mbedtls_x509_crt_parse_der(&crt, der, length);
  // Taken before the free below, which clears the structure. The free runs after a failed parse
  // too, since init has made the structure valid for it.
  const int result = status == 0 ? crt.version + crt.ext_types : -1;
  mbedtls_x509_crt_free(&crt);
  return result;
}

// ---- the floor ---------------------------------------------------------------

// Every element of the encoding visited once: header parsed, bounds checked,
// constructed elements entered. No copy, no allocation, nothing kept.
int walk(const uint8_t* p, size_t n, int depth) {
  int sum = 0;
  size_t pos = 0;
  while (pos < n) {
    // The shortest element has two octets, identifier and length.
    if (n - pos < 2) return -1;
    const uint8_t identifier = p[pos++];
    // Identifiers that continue into further octets are refused.
    if ((identifier & 0x1F) == 0x1F) return -1;
    size_t length = p[pos++];
    if (length & 0x80) {
      const size_t count = length & 0x7F;
      // A count of 0 is the indefinite form, which DER forbids. For 82 01 0A the count is 2 and
      // the length becomes 0x010A, 266.
      if (count == 0 || count > 4 || n - pos < count) return -1;
      length = 0;
      for (size_t i = 0; i < count; ++i) length = (length << 8) | p[pos++];
    }
    // Compared with what remains, because pos + length could overflow where size_t is 32 bits.
    if (length > n - pos) return -1;
    sum += identifier;
    // Bit 0x20 marks a constructed element. At depth 32 the contents are stepped over instead of
    // entered, which bounds the recursion without refusing the input.
    if ((identifier & 0x20) && depth < 32) {
      const int inner = walk(p + pos, length, depth + 1);
      if (inner < 0) return -1;
      sum += inner;
    }
    pos += length;
  }
  // The mask keeps a success from being negative, so -1 stays distinct. 30 03 02 01 05 gives 0x30
  // + 0x02 = 50, and empty input gives 0.
  return sum & 0xFFFF;
}

int derWalk(const uint8_t* der, size_t length) { return walk(der, length, 0); }

// The whole certificate as the inspection model, as the tool and the Python
// module get it; and the same written as its JSON document.
int veltInspect(const uint8_t* der, size_t length) {
  velt::inspect::Certificate certificate;
  if (velt::inspect::inspectCertificate(der, length, certificate, nullptr) != 0) return -1;
  return certificate.version + static_cast<int>(certificate.extensions.size()) +
         static_cast<int>(certificate.subject.rfc4514.size());
}

int veltInspectJson(const uint8_t* der, size_t length) {
  velt::inspect::Certificate certificate;
  if (velt::inspect::inspectCertificate(der, length, certificate, nullptr) != 0) return -1;
  velt::inspect::JsonWriter json;
  json.beginObject();
  velt::inspect::writeCertificateMembers(json, certificate, nullptr);
  json.endObject();
  return static_cast<int>(json.text().size());
}

// The names are looked up elsewhere: info, openssl and mbedtls judge which certificates are kept,
// with no null check, and ext is a default of the threaded runs. The last member is false for
// velt's own paths and true for the others.
const Path kPaths[] = {
    {"info", "VELT_GetCertInfo", veltInfo, false},
    {"ext", "VELT_GetCertExtInit, every extension, the 3 decoders, Final", veltExtensions,
     false},
    {"tree", "velt::Certificate decode alone (heap)", veltTree, false},
    {"tree-arena", "velt::Certificate decode alone (arena)", veltTreeArena, false},
    {"inspect", "velt::inspect::inspectCertificate, the whole model", veltInspect, false},
    {"inspect-json", "inspectCertificate and the model's JSON document", veltInspectJson, false},
    {"openssl", "OpenSSL d2i_X509 + the summary fields", opensslSummary, true},
    {"mbedtls", "mbedTLS mbedtls_x509_crt_parse_der", mbedtlsParse, true},
    {"der-walk", "bare DER walk", derWalk, true},
};

}  // namespace

// The table has static storage, so callers may keep pointers to its entries.
const Path* paths(size_t* count) {
  *count = sizeof kPaths / sizeof kPaths[0];
  return kPaths;
}

const Path* findPath(const char* name) {
  for (const Path& p : kPaths)
    if (std::strcmp(p.name, name) == 0) return &p;
  // Null tells the caller the name is unknown; the match is exact, including case.
  return nullptr;
}

}  // namespace velt_bench
