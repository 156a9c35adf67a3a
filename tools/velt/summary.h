// The certificate summary behind "velt info" (and the scan's JSON lines):
// the library's CertInfoRecord, plus what the tool reads from the decoded
// tree where the record has no room for it (the identifiers of algorithms
// the library's registry does not hold, the named curve of an EC key).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
int32_t summarize(const std::vector<uint8_t>& der, CertificateSummary& summary);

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

// Lower-case hexadecimal of octets, no separators (for JSON).
std::string hexCompact(const uint8_t* octets, size_t count);
// Upper-case hexadecimal, one space between octets (as the library writes).
std::string hexSpaced(const uint8_t* octets, size_t count);

}  // namespace velt_tool
