// The opaque handle callers hold between VELT_GetCertExtInit and
// VELT_GetCertExtFinal: it owns one decoded certificate and the arena that
// holds the certificate's values (declared first, so it dies last).
#pragma once

#include <memory>

#include "api/worker.h"
#include "runtime/arena.h"
#include "types/x509/certificate.h"

struct CertExtHandle : public velt::Worker {
  velt::Arena arena;
  std::unique_ptr<velt::Certificate> certificate;

  // Extension number index, or nullptr outside 0 .. count - 1.
  velt::Extension* extension(int32_t index) const {
    const velt::Extensions* list = certificate ? certificate->extensionList() : nullptr;
    if (!list || index < 0 || static_cast<size_t>(index) >= list->count()) return nullptr;
    return list->at(static_cast<size_t>(index));
  }
  // The first extension with this registry id, or nullptr.
  velt::Extension* findExtension(int registryId) const;
};
