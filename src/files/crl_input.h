// The revocation lists a file holds: the DER of each "X509 CRL" PEM block,
// or the file's own octets when they have a list's shape. A file that holds
// a certificate block, or whose DER has another shape, holds none: its
// entries are the certificates layer's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velt::files {

struct CrlInput {
  size_t offset = 0;  // the BEGIN line of its block, or 0 for a DER file
  bool fromPem = false;
  // 0 and the list's DER, or the PEM codec's code for a block that gave
  // none.
  int32_t status = 0;
  std::vector<uint8_t> der;
};

// Whether the file holds revocation lists and nothing the certificates
// layer reads (no certificate block; DER of a list's shape).
bool holdsCrls(const std::vector<uint8_t>& data);

// The lists of a file holdsCrls accepts, in order; the octets are moved
// out of data for a DER file.
std::vector<CrlInput> crlsOf(std::vector<uint8_t>&& data);

}  // namespace velt::files
