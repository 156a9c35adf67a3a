#include "velt/summary.h"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "inspect/inspector.h"
#include "inspect/value_text.h"
#include "primitives/asn1_object_id.h"
#include "registry/oid_names.h"

namespace velt_tool {
namespace {

namespace model = velt::inspect;

// The library's dashed form of a dotted identifier, and back.
std::string dashed(std::string text) {
  std::replace(text.begin(), text.end(), '.', '-');
  return text;
}

// An identifier given as parameters (an EC key's named curve), from the
// model's parameters; "" for parameters of any other shape.
std::string parameterIdentifier(const model::AlgorithmParameters& parameters) {
  if (const auto* curve = std::get_if<model::NamedCurveParameters>(&parameters))
    return curve->curve.oid;
  if (const auto* raw = std::get_if<model::RawParameters>(&parameters)) {
    const model::Bytes& der = raw->der;
    if (der.size() > 2 && der[0] == 0x06 && der[1] == der.size() - 2)
      return velt::Asn1ObjectId::dottedText(der.data() + 2, der.size() - 2);
  }
  return "";
}

// What the record itself holds of an algorithm: its text and kind, and so
// the identifier when the registry has it.
AlgorithmSummary fromRecord(const std::string& recordText, int32_t kind) {
  AlgorithmSummary out;
  out.recordText = recordText;
  out.kind = kind;
  out.id = recordText;
  return out;
}

// The identifier as the certificate holds it, and its parameters, from the
// library's inspection.
void describe(const model::Algorithm& algorithm, AlgorithmSummary& out) {
  out.id = dashed(algorithm.oid);
  out.parameterId = dashed(parameterIdentifier(algorithm.parameters));
}

}  // namespace

const char* nameOfDashed(const std::string& dashedText) {
  std::string dotted = dashedText;
  std::replace(dotted.begin(), dotted.end(), '-', '.');
  return velt::oidName(dotted);
}

int32_t summarize(const velt::files::Octets& der, CertificateSummary& summary) {
  CertInfoRecord& record = *summary.record;
  const int32_t status = VELT_GetCertInfo(der.data(), static_cast<int32_t>(der.size()), &record);
  if (status != 0 && status != VELT_E_BUFFER_TOO_SMALL) return status;

  summary.signature = fromRecord(slotText(record.signatureAlgorithm), record.signatureAlgorithmKind);
  summary.publicKey = fromRecord(slotText(record.publicKeyAlgorithm), record.publicKeyAlgorithmKind);
  // The record holds no identifier the registry lacks: take those from the
  // library's inspection of the certificate the functions have just accepted
  // (when it reads it: the functions accept some the inspection refuses).
  model::Certificate certificate;
  if (model::inspectCertificate(der.data(), der.size(), certificate, nullptr) == 0) {
    describe(certificate.signatureAlgorithm, summary.signature);
    const model::PublicKeyInfo& key = certificate.subjectPublicKeyInfo;
    describe(key.algorithm, summary.publicKey);
    if (key.bits) summary.keyBits = *key.bits;
  }
  summary.signature.name = nameOfDashed(summary.signature.id);
  summary.publicKey.name = nameOfDashed(summary.publicKey.id);
  return status;
}

std::string versionText(int32_t version) {
  // The encoded version counts from zero: 2 gives "v3", while 3 gives "unknown (3)".
  if (version >= 0 && version <= 2) return "v" + std::to_string(version + 1);
  return "unknown (" + std::to_string(version) + ")";
}

const std::vector<NameField>& nameFields() {
  // Built on the first call and kept for the program's life, so the returned reference stays
  // valid.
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
  // The bound is tested before the octet is read, so a full field with no terminator yields all
  // size characters.
  size_t n = 0;
  while (n < size && field[n] != '\0') ++n;
  return std::string(field, n);
}

}  // namespace velt_tool
