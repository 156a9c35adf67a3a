// From a file's octets to the DER certificates in it. The content decides the
// form: PEM when it holds armour lines, DER otherwise. A PEM file may hold
// many certificate blocks (a bundle) and other blocks, which are passed over.
// Each certificate block goes through the library's text path: the runtime
// decodes a Certificate from the armoured text with the tool's base64
// decoder, and the DER comes from encoding that tree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velt_tool {

enum class ContentKind {
  kEmpty,
  kPem,                     // at least one certificate block
  kPemWithoutCertificates,  // armour lines, but no certificate block
  kDer,                     // no armour; starts like a DER SEQUENCE
  kUnknown,                 // no armour and not a SEQUENCE either
};

struct CertificateItem {
  int index = 0;  // position among the file's certificates, from 0
  bool fromPem = false;
  std::vector<uint8_t> der;
  // Non-zero when the PEM block did not decode: the runtime's code, or one
  // of the base64 decoder's statuses.
  int32_t pemStatus = 0;
};

struct FileCertificates {
  ContentKind kind = ContentKind::kEmpty;
  std::vector<CertificateItem> items;
  std::string firstOtherLabel;  // the label of the first non-certificate PEM block
};

ContentKind classifyContent(const std::vector<uint8_t>& data);

// Every certificate of the file: one for DER (and for unknown content, which
// the library then judges), one per certificate block for PEM.
FileCertificates extractCertificates(const std::vector<uint8_t>& data);

// The PEM text path for one block (from its BEGIN line to its END line):
// 0 and the DER octets, or the status of the decoding.
int32_t pemBlockToDer(std::string_view block, std::vector<uint8_t>& der);

}  // namespace velt_tool
