// VELT_GetCertInfo: the one-call summary of a certificate.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

#include "api/worker.h"
#include "registry/oid_registry.h"
#include "runtime/arena.h"
#include "types/x509/certificate.h"
#include "velt.h"

namespace velt {

namespace {

constexpr size_t kSlotBytes = 256;

// Copies text into a field of size bytes, keeping its last byte zero. A text
// that does not fit is cut after size - 1 bytes.
void copyCut(char* field, size_t size, const char* text) {
  size_t n = std::strlen(text);
  if (n > size - 1) n = size - 1;
  std::memcpy(field, text, n);
}

// Fills one NameRecord from a Name, attribute by attribute.
class NameRecordFiller : public Worker {
 public:
  bool fill(const Name* name, NameRecord* record) const {
    if (!name || !record) return false;
    std::memset(record, 0, sizeof *record);
    struct Slot {
      int id;
      char* field;
    };
    const Slot slots[] = {
        {kIdCountryName, record->countryName},
        {kIdOrganizationName, record->organizationName},
        {kIdOrganizationalUnitName, record->organizationalUnitName},
        {kIdCommonName, record->commonName},
        {kIdLocalityName, record->localityName},
        {kIdStateOrProvinceName, record->stateOrProvinceName},
        {kIdEmailAddress, record->emailAddress},
        {kIdGivenName, record->givenName},
        {kIdTelephoneNumber, record->telephoneNumber},
        {kIdAlias, record->aliasedEntryName},
    };
    const OidRegistry& registry = OidRegistry::instance();
    ByteString text;
    for (const Slot& slot : slots) {
      if (name->rdnSequence.findAttribute(registry.text(slot.id), text, nullptr, 0) != 0)
        continue;
      // A zero byte inside the value ends the text in the slot.
      copyCut(slot.field, kSlotBytes, text.c_str());
    }
    return true;
  }
};

// Fills the whole CertInfoRecord from a decoded certificate.
class SummaryFiller : public Worker {
 public:
  // 0, kBufferTooSmall when a field does not fit (that field stays zero),
  // or kCertUndecodable when a name cannot be filled.
  int32_t fill(Certificate& cert, CertInfoRecord* record) const {
    std::memset(record, 0, sizeof *record);
    int32_t result = 0;
    TBSCertificate& tbs = cert.tbsCertificate;
    record->version = tbs.version.isPresent() ? tbs.version.toInt() : 0;

    ByteString serial;
    tbs.serialNumber.renderHex(serial);
    if (serial.size() < sizeof record->serialNumber)
      std::memcpy(record->serialNumber, serial.c_str(), serial.size());
    else
      result = kBufferTooSmall;

    NameRecordFiller names;
    if (!names.fill(&tbs.issuer, &record->issuer)) return kCertUndecodable;
    if (!names.fill(&tbs.subject, &record->subject)) return kCertUndecodable;

    const OidRegistry& registry = OidRegistry::instance();
    const int32_t signatureId = cert.algorithm.type().registryId();
    copyCut(record->signatureAlgorithm, sizeof record->signatureAlgorithm,
            registry.text(signatureId));
    record->signatureAlgorithmKind =
        signatureId == kIdSha1 ? 1 : (signatureId == kIdMd5 ? 2 : 0);

    writeDate(tbs.validity.notBefore, record->notBefore);
    writeDate(tbs.validity.notAfter, record->notAfter);

    const Asn1BitString& key = tbs.subjectPublicKeyInfo.subjectPublicKey;
    const int32_t keyLength = key.contentLength() - 1;
    if (keyLength > static_cast<int32_t>(sizeof record->publicKey)) {
      result = kBufferTooSmall;
    } else if (keyLength > 0) {
      record->publicKeyLength = keyLength;
      std::memcpy(record->publicKey, key.contents() + 1, static_cast<size_t>(keyLength));
    }

    const int32_t keyId = tbs.subjectPublicKeyInfo.algorithm.type().registryId();
    copyCut(record->publicKeyAlgorithm, sizeof record->publicKeyAlgorithm,
            registry.text(keyId));
    if (keyId == kIdRsaEncryption) record->publicKeyAlgorithmKind = 3;
    return result;
  }

 private:
  // The local calendar date of a validity time; empty when it does not convert.
  static void writeDate(const Time& time, char* field) {
    Asn1Time* selected = time.selected();
    std::tm tm{};
    if (!selected || !selected->toTm(&tm, false)) return;
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday);
    copyCut(field, 32, date);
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
