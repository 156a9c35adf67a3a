// The opaque handle callers hold between VELT_GetCertExtInit and
// VELT_GetCertExtFinal. It holds the certificate's extensions as views of
// their identifier and value octets, which live in the handle: in its copy
// of the certificate's encoding when the scan vouched for it, or in the
// decoded certificate (drawn from the handle's arena, declared first so that
// it dies last) otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "api/worker.h"
#include "runtime/arena.h"
#include "types/x509/certificate.h"
#include "types/x509/certificate_scan.h"

struct CertExtHandle : public velt::Worker {
  velt::Arena arena;
  std::unique_ptr<velt::Certificate> certificate;
  std::vector<uint8_t> encoding;
  std::vector<velt::ExtensionRecord> extensions;  // one per extension

  // Extension number index, or nullptr outside 0 .. count - 1.
  const velt::ExtensionRecord* extension(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= extensions.size()) return nullptr;
    return &extensions[static_cast<size_t>(index)];
  }
  // The first extension with this registry id, or nullptr.
  const velt::ExtensionRecord* findExtension(int registryId) const;

 private:
  // Where the decoders' extensions are, found on first use (the views do
  // not change): kNotLookedUp, -1 for none, or the index.
  static constexpr int32_t kNotLookedUp = -2;
  mutable int32_t keyUsageIndex_ = kNotLookedUp;
  mutable int32_t basicConstraintsIndex_ = kNotLookedUp;
};
