// VELT_GetCertInfo: the one-call summary of a certificate.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "api/worker.h"
#include "primitives/object_id_key.h"
#include "registry/oid_registry.h"
#include "runtime/arena.h"
#include "types/x509/certificate.h"
#include "velt.h"

namespace velt {

namespace {

constexpr size_t kSlotBytes = 256;
constexpr size_t kNameSlots = sizeof(NameRecord) / kSlotBytes;

// Every field of a record is written exactly once, its value and then zeros
// to its end. The record ends up exactly as a zero fill followed by the
// values would leave it, without its ten kilobytes being written twice.

// Zero-fills a text field (its size a multiple of 32) in 32-byte steps. A
// memset of a field's size is expanded by the compiler into a string
// instruction, whose start-up takes longer than the few stores of a field.
void zeroField(char* p, size_t n) {
  static const char kZero[32] = {};
  for (size_t i = 0; i < n; i += sizeof kZero) std::memcpy(p + i, kZero, sizeof kZero);
}

// Copies text into a field of size bytes (a multiple of 32) and zero-fills
// the rest; a text that does not fit is cut after size - 1 bytes, so the
// last byte is always zero. The text ends at its first zero byte.
void putText(char* field, size_t size, const char* text) {
  size_t n = std::strlen(text);
  if (n > size - 1) n = size - 1;
  zeroField(field, size);
  std::memcpy(field, text, n);
}

// "YYYY-MM-DD" for the years 0 to 9999; anything else as printf writes it.
void putDate(char* field, size_t size, int year, int month, int day) {
  if (year >= 0 && year <= 9999 && month >= 0 && month <= 99 && day >= 0 && day <= 99) {
    char date[11] = {static_cast<char>('0' + year / 1000),
                     static_cast<char>('0' + year / 100 % 10),
                     static_cast<char>('0' + year / 10 % 10),
                     static_cast<char>('0' + year % 10),
                     '-',
                     static_cast<char>('0' + month / 10),
                     static_cast<char>('0' + month % 10),
                     '-',
                     static_cast<char>('0' + day / 10),
                     static_cast<char>('0' + day % 10),
                     '\0'};
    putText(field, size, date);
    return;
  }
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
  putText(field, size, date);
}

// The attributes a NameRecord shows, by registry id, and their slots, in
// the order the slots are looked up.
struct NameSlot {
  int id;
  size_t slot;
};
constexpr NameSlot kNameSlotTable[] = {
    {kIdCountryName, offsetof(NameRecord, countryName) / kSlotBytes},
    {kIdOrganizationName, offsetof(NameRecord, organizationName) / kSlotBytes},
    {kIdOrganizationalUnitName, offsetof(NameRecord, organizationalUnitName) / kSlotBytes},
    {kIdCommonName, offsetof(NameRecord, commonName) / kSlotBytes},
    {kIdLocalityName, offsetof(NameRecord, localityName) / kSlotBytes},
    {kIdStateOrProvinceName, offsetof(NameRecord, stateOrProvinceName) / kSlotBytes},
    {kIdEmailAddress, offsetof(NameRecord, emailAddress) / kSlotBytes},
    {kIdGivenName, offsetof(NameRecord, givenName) / kSlotBytes},
    {kIdTelephoneNumber, offsetof(NameRecord, telephoneNumber) / kSlotBytes},
    {kIdAlias, offsetof(NameRecord, aliasedEntryName) / kSlotBytes},
};

// Fills one NameRecord from a Name. Each slot holds the first attribute of
// its type in name order: one walk over the attributes finds them all.
class NameRecordFiller : public Worker {
 public:
  bool fill(const Name* name, NameRecord* record) const {
    if (!name || !record) return false;
    constexpr size_t kSlots = sizeof kNameSlotTable / sizeof kNameSlotTable[0];
    // The slots' attribute types, from the registry, as keys made once.
    static const std::vector<ObjectIdKey> types = [] {
      const OidRegistry& registry = OidRegistry::instance();
      std::vector<ObjectIdKey> keys;
      for (const NameSlot& slot : kNameSlotTable) keys.emplace_back(registry.text(slot.id));
      return keys;
    }();

    char* const base = reinterpret_cast<char*>(record);
    bool decided[kNameSlots] = {};  // the first attribute of the slot's type was seen
    bool filled[kNameSlots] = {};   // and its text written
    size_t found = 0;
    ByteString text;
    const RDNSequence& rdns = name->rdnSequence;
    for (size_t r = 0; r < rdns.count() && found < kSlots; ++r) {
      const RelativeDistinguishedName* rdn = rdns.at(r);
      for (size_t a = 0; a < rdn->count() && found < kSlots; ++a) {
        const AttributeTypeAndValue* atv = rdn->at(a);
        const int match = ObjectIdKey::findFirst(types.data(), kSlots, atv->type());
        if (match < 0) continue;
        const size_t slot = kNameSlotTable[match].slot;
        if (decided[slot]) continue;  // a later attribute of a type already found
        decided[slot] = true;
        ++found;
        // The first attribute of the type decides, even when it holds no
        // value (the slot then stays empty).
        Asn1Value* value = atv->value();
        if (!value) continue;
        text.clear();
        value->render(text, 0);
        putText(base + slot * kSlotBytes, kSlotBytes, text.c_str());
        filled[slot] = true;
      }
    }
    // The reserved slots and the attributes the name lacks are zero.
    for (size_t slot = 0; slot < kNameSlots; ++slot)
      if (!filled[slot]) zeroField(base + slot * kSlotBytes, kSlotBytes);
    return true;
  }
};

// Fills the whole CertInfoRecord from a decoded certificate.
class SummaryFiller : public Worker {
 public:
  // 0, kBufferTooSmall when a field does not fit (that field stays zero),
  // or kCertUndecodable when a name cannot be filled.
  int32_t fill(Certificate& cert, CertInfoRecord* record) const {
    int32_t result = 0;
    TBSCertificate& tbs = cert.tbsCertificate;
    record->version = tbs.version.isPresent() ? tbs.version.toInt() : 0;

    // The serial number's octets in hexadecimal, one space between them;
    // 21 octets take the whole field.
    const Asn1Integer& serial = tbs.serialNumber;
    const int32_t octets = serial.contentLength();
    std::memset(record->serialNumber, 0, sizeof record->serialNumber);
    if (3 * static_cast<int64_t>(octets) <= static_cast<int64_t>(sizeof record->serialNumber))
      hexEncode(serial.contents(), octets, record->serialNumber, true, ' ');
    else
      result = kBufferTooSmall;

    NameRecordFiller names;
    if (!names.fill(&tbs.issuer, &record->issuer)) return kCertUndecodable;
    if (!names.fill(&tbs.subject, &record->subject)) return kCertUndecodable;

    const OidRegistry& registry = OidRegistry::instance();
    const int32_t signatureId = cert.algorithm.type().registryId();
    putText(record->signatureAlgorithm, sizeof record->signatureAlgorithm,
            registry.text(signatureId));
    record->signatureAlgorithmKind =
        signatureId == kIdSha1 ? 1 : (signatureId == kIdMd5 ? 2 : 0);

    writeDate(tbs.validity.notBefore, record->notBefore);
    writeDate(tbs.validity.notAfter, record->notAfter);

    const Asn1BitString& key = tbs.subjectPublicKeyInfo.subjectPublicKey;
    const int32_t keyLength = key.contentLength() - 1;
    record->publicKeyLength = 0;
    zeroField(reinterpret_cast<char*>(record->publicKey), sizeof record->publicKey);
    if (keyLength > static_cast<int32_t>(sizeof record->publicKey)) {
      result = kBufferTooSmall;
    } else if (keyLength > 0) {
      record->publicKeyLength = keyLength;
      std::memcpy(record->publicKey, key.contents() + 1, static_cast<size_t>(keyLength));
    }

    const int32_t keyId = tbs.subjectPublicKeyInfo.algorithm.type().registryId();
    putText(record->publicKeyAlgorithm, sizeof record->publicKeyAlgorithm,
            registry.text(keyId));
    record->publicKeyAlgorithmKind = keyId == kIdRsaEncryption ? 3 : 0;
    return result;
  }

 private:
  // The local calendar date of a validity time; empty when it does not convert.
  static void writeDate(const Time& time, char* field) {
    Asn1Time* selected = time.selected();
    std::tm tm{};
    if (!selected || !selected->toTm(&tm, false)) {
      std::memset(field, 0, 32);
      return;
    }
    putDate(field, 32, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  }
};

int32_t getCertInfo(const unsigned char* data, int32_t dataLength, CertInfoRecord* record) {
  // The tree lives in an arena of its own and dies before it.
  Arena arena;
  ArenaScope scope(&arena);
  auto cert = std::make_unique<Certificate>();
  if (!record || !data) return kNullArgument;
  if (cert->decode(data, dataLength, nullptr, kFormatBinary) != 0) return kCertUndecodable;
  SummaryFiller summary;
  return summary.fill(*cert, record);
}

}  // namespace
}  // namespace velt

extern "C" VELT_API int32_t VELT_CALL VELT_GetCertInfo(const unsigned char* data,
                                                       int32_t dataLength,
                                                       CertInfoRecord* record) {
  try {
    return velt::getCertInfo(data, dataLength, record);
  } catch (const std::bad_alloc&) {
    return velt::kOutOfMemory;
  } catch (...) {
    return velt::kCertUndecodable;
  }
}
