// The certificate scan against the Certificate tree: whenever the scan
// vouches for an input, the tree must decode it and hold the same octets in
// every field the scan notes. A disagreement prints the fields and stops.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "support/scan_agreement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  // Exactly sized, so that a read past the end is caught.
  const std::vector<uint8_t> input(data, data + size);
  const velt::test::ScanAgreement a =
      velt::test::checkScanAgainstTree(input.data(), static_cast<int32_t>(input.size()));
  if (!a.disagreement.empty()) {
    std::fprintf(stderr, "scan and tree disagree:\n%s", a.disagreement.c_str());
    __builtin_trap();
  }
  return 0;
}
