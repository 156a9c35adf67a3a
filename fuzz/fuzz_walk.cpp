// The certificate walk against the Certificate tree: the walk vouches for an
// input exactly when the tree decodes it, since the exported functions
// answer from the walk alone. A disagreement prints which way and stops.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "types/x509/certificate.h"
#include "types/x509/certificate_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  // Exactly sized, so that a read past the end is caught.
  const std::vector<uint8_t> input(data, data + size);
  const int32_t n = static_cast<int32_t>(input.size());
  velt::CertificateWalk walk;
  const bool vouched = velt::walkCertificate(input.data(), n, &walk);
  auto cert = std::make_unique<velt::Certificate>();
  const bool decodes = cert->decode(input.data(), n, nullptr, velt::kFormatBinary) == 0;
  if (vouched != decodes) {
    std::fprintf(stderr, "the walk %s, the tree %s\n", vouched ? "vouches" : "refuses",
                 decodes ? "decodes" : "refuses");
    __builtin_trap();
  }
  return 0;
}
