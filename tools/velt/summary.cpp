#include "velt/summary.h"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "inspect/inspector.h"
#include "inspect/value_text.h"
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
      return model::dottedOid(der.data() + 2, der.size() - 2);
  }
  return "";
}

void describe(const model::Algorithm& algorithm, const char* recordText, int32_t kind,
              AlgorithmSummary& out) {
  out.recordText = recordText;
  out.kind = kind;
  out.id = dashed(algorithm.oid);
  out.name = velt::oidName(algorithm.oid);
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

  // The record holds no identifier the registry lacks: take those from the
  // library's inspection of the certificate the functions have just accepted.
  model::Certificate certificate;
  if (model::inspectCertificate(der.data(), der.size(), certificate, nullptr) == 0) {
    describe(certificate.signatureAlgorithm, record.signatureAlgorithm,
             record.signatureAlgorithmKind, summary.signature);
    const model::PublicKeyInfo& key = certificate.subjectPublicKeyInfo;
    describe(key.algorithm, record.publicKeyAlgorithm, record.publicKeyAlgorithmKind,
             summary.publicKey);
    if (key.bits) summary.keyBits = *key.bits;
  }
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

}  // namespace velt_tool
