// The certificate summary behind "velt record": the library's
// CertInfoRecord, plus what the library's inspection gives where the record
// has no room for it (the identifiers of algorithms the library's registry
// does not hold, the named curve of an EC key, the key size).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/certificates.h"
#include "velt.h"

namespace velt_tool {

struct AlgorithmSummary {
  std::string recordText;      // the record's dashed text; empty when unregistered
  int32_t kind = 0;            // the record's algorithm kind
  std::string id;              // the identifier as the certificate holds it
  const char* name = nullptr;  // well-known name of id, or nullptr
  std::string parameterId;     // an identifier given as parameters (an EC key's curve)
};

struct CertificateSummary {
  std::unique_ptr<CertInfoRecord> record = std::make_unique<CertInfoRecord>();
  AlgorithmSummary signature;
  AlgorithmSummary publicKey;
  int32_t keyBits = -1;  // -1 when the tool cannot tell
};

// Fills summary through VELT_GetCertInfo; returns the library's code. On
// -4016 the record is filled but for the field that did not fit.
int32_t summarize(const velt::files::Octets& der, CertificateSummary& summary);

// "v1", "v2", "v3", or "unknown (n)".
std::string versionText(int32_t version);

// The name fields of a NameRecord in slot order, with their attribute names.
struct NameField {
  const char* attribute;
  char (NameRecord::*slot)[256];
};
const std::vector<NameField>& nameFields();

// A zero-terminated field's text (never read beyond the field).
std::string fieldText(const char* field, size_t size);
template <size_t N>
std::string slotText(const char (&field)[N]) {
  return fieldText(field, N);
}

// The core's name of an identifier given in the library's dashed form
// ("2-5-29-15" gives "keyUsage"), or nullptr.
const char* nameOfDashed(const std::string& dashedText);

}  // namespace velt_tool
