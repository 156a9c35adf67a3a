#include "velt/summary.h"

#include <cstring>

#include "primitives/asn1_integer.h"
#include "primitives/asn1_object_id.h"
#include "runtime/asn1_sequence.h"
#include "types/x509/certificate.h"
#include "velt/oid_names.h"

namespace velt_tool {
namespace {

constexpr const char kRsaEncryption[] = "1-2-840-113549-1-1-1";
constexpr const char kEcPublicKey[] = "1-2-840-10045-2-1";

// RSAPublicKey ::= SEQUENCE { modulus INTEGER, publicExponent INTEGER }
class RsaPublicKey : public velt::Asn1Sequence {
 public:
  RsaPublicKey() {
    addComponents({&modulus, &publicExponent});
    addNames({"w_modulus", "w_publicExponent"});
  }
  velt::Asn1Integer modulus;
  velt::Asn1Integer publicExponent;
};

// Bits of a positive INTEGER's magnitude (leading zero octets skipped).
int32_t magnitudeBits(const uint8_t* octets, int32_t count) {
  int32_t i = 0;
  while (i < count && octets[i] == 0) ++i;
  if (i == count) return 0;
  int32_t bits = 8 * (count - i - 1);
  for (uint8_t top = octets[i]; top != 0; top >>= 1) ++bits;
  return bits;
}

// The key size in bits from the key's own encoding, where the algorithm
// fixes its meaning; -1 otherwise.
int32_t keyBits(const std::string& algorithm, const uint8_t* key, int32_t length) {
  if (length <= 0) return -1;
  if (algorithm == kRsaEncryption) {
    RsaPublicKey rsa;
    if (rsa.decode(key, length, nullptr, velt::kFormatBinary) != 0) return -1;
    return magnitudeBits(rsa.modulus.contents(), rsa.modulus.contentLength());
  }
  if (algorithm == kEcPublicKey) {
    // An uncompressed point is 04 X Y, a compressed one 02 or 03 and X.
    if (key[0] == 0x04 && length % 2 == 1) return (length - 1) / 2 * 8;
    if (key[0] == 0x02 || key[0] == 0x03) return (length - 1) * 8;
    return -1;
  }
  return -1;
}

void describe(velt::AlgorithmIdentifier& algorithm, const char* recordText, int32_t kind,
              AlgorithmSummary& out) {
  out.recordText = recordText;
  out.kind = kind;
  out.id = algorithm.type().dashedText();
  out.name = oidName(out.id.c_str());
  // Parameters that are one OBJECT IDENTIFIER (a named curve) are shown by
  // their identifier; any other parameters are left to the dump.
  velt::Asn1Value* parameters = algorithm.parameters().inner();
  if (parameters && parameters->isPresent() && parameters->tagNumber() == 6 &&
      !parameters->isContextTagged()) {
    velt::Asn1ObjectId oid;
    if (oid.copyFrom(parameters) == 0) out.parameterId = oid.dashedText();
  }
}

}  // namespace

int32_t summarize(const std::vector<uint8_t>& der, CertificateSummary& summary) {
  CertInfoRecord& record = *summary.record;
  const int32_t status = VELT_GetCertInfo(der.data(), static_cast<int32_t>(der.size()), &record);
  if (status != 0 && status != VELT_E_BUFFER_TOO_SMALL) return status;

  // The record holds no identifier the registry lacks: read those from the
  // decoded tree, which the library has just accepted.
  velt::Certificate certificate;
  if (certificate.decode(der.data(), static_cast<int32_t>(der.size()), nullptr,
                         velt::kFormatBinary) == 0) {
    describe(certificate.algorithm, record.signatureAlgorithm, record.signatureAlgorithmKind,
             summary.signature);
    describe(certificate.tbsCertificate.subjectPublicKeyInfo.algorithm, record.publicKeyAlgorithm,
             record.publicKeyAlgorithmKind, summary.publicKey);
  }
  summary.keyBits = keyBits(summary.publicKey.id, record.publicKey, record.publicKeyLength);
  return status;
}

std::string versionText(int32_t version) {
  if (version >= 0 && version <= 2) return "v" + std::to_string(version + 1);
  return "unknown (" + std::to_string(version) + ")";
}

const std::vector<NameField>& nameFields() {
  static const std::vector<NameField> fields = {
      {"countryName", &NameRecord::countryName},
      {"organizationName", &NameRecord::organizationName},
      {"organizationalUnitName", &NameRecord::organizationalUnitName},
      {"stateOrProvinceName", &NameRecord::stateOrProvinceName},
      {"commonName", &NameRecord::commonName},
      {"localityName", &NameRecord::localityName},
      {"givenName", &NameRecord::givenName},
      {"emailAddress", &NameRecord::emailAddress},
      {"telephoneNumber", &NameRecord::telephoneNumber},
      {"aliasedEntryName", &NameRecord::aliasedEntryName},
  };
  return fields;
}

std::string fieldText(const char* field, size_t size) {
  size_t n = 0;
  while (n < size && field[n] != '\0') ++n;
  return std::string(field, n);
}

std::string hexCompact(const uint8_t* octets, size_t count) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * count);
  for (size_t i = 0; i < count; ++i) {
    text.push_back(kDigits[octets[i] >> 4]);
    text.push_back(kDigits[octets[i] & 0x0F]);
  }
  return text;
}

std::string hexSpaced(const uint8_t* octets, size_t count) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(3 * count);
  for (size_t i = 0; i < count; ++i) {
    if (i) text.push_back(' ');
    text.push_back(kDigits[octets[i] >> 4]);
    text.push_back(kDigits[octets[i] & 0x0F]);
  }
  return text;
}

}  // namespace velt_tool
