// From a file's octets to the DER certificates in it. The content decides the
// form: PEM when it holds armour lines, DER otherwise. A PEM file may hold
// many certificate blocks (a bundle) and other blocks, which are passed over.
// Each certificate block's base64 body is decoded with the core's codec and
// the DER handed on as it stands: nothing is decoded into a tree and
// encoded again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/pem_blocks.h"

namespace velt::files {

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
  size_t offset = 0;  // where the PEM block begins in the file (its BEGIN line)
  std::vector<uint8_t> der;
  // Non-zero when the PEM block did not decode: kArmourNotFound without an
  // END line, else the base64 codec's status.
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
// The same, taking the file's octets: a DER file's octets become its
// certificate's without a copy.
FileCertificates extractCertificates(std::vector<uint8_t>&& data);

// The DER octets of one block of text: 0 and the octets, or why there are
// none.
[[nodiscard]] int32_t pemBodyToDer(std::string_view text, const PemBlock& block,
                                   std::vector<uint8_t>& der);

}  // namespace velt::files
