// The opaque handle callers hold between VELT_GetCertExtInit and
// VELT_GetCertExtFinal. It holds the certificate's extensions as views of
// their identifier and value octets, and those octets itself: the handle,
// its views and the octets are one block, made the same way whichever road
// (the certificate walk or the decoded tree) read the certificate.
#pragma once

#include <cstddef>
#include <cstdint>

#include "api/worker.h"
#include "types/x509/certificate_walk.h"
#include "velt.h"

struct CertExtHandle : public velt::Worker {
  // A handle with room for count views and octetCount octets after it, in
  // one block; nullptr when memory runs out. The views are then filled by
  // the one who asked (the viewer of cert_ext_handle.cpp).
  static CertExtHandle* allocate(int32_t count, int32_t octetCount);
  // The block came from the global operator new of allocate.
  static void operator delete(void* p) noexcept;

  int32_t count() const { return count_; }
  // Extension number index, or nullptr outside 0 .. count - 1.
  const velt::ExtensionRecord* extension(int32_t index) const {
    if (index < 0 || index >= count_) return nullptr;
    return &views_[index];
  }
  // The first key usage (kIdKeyUsage) or basic constraints
  // (kIdBasicConstraints) extension, or nullptr.
  const velt::ExtensionRecord* findExtension(int registryId);

  velt::ExtensionRecord* views() { return views_; }
  uint8_t* octets() { return octets_; }
  void setCount(int32_t n) { count_ = n; }

  // The decoders' answers, worked out on their first call: the views do not
  // change, so a repeated call costs a copy of the answer.
  struct KeyUsageAnswer {
    bool known = false;
    int32_t status = 0;
    int32_t usage = 0;
    const uint8_t* raw = nullptr;  // the octets after the unused-bits octet
    int32_t rawLength = 0;
  };
  struct BasicConstraintsAnswer {
    bool known = false;
    int32_t status = 0;
    BasicConstraintsRecord record{};
  };
  KeyUsageAnswer keyUsage;
  BasicConstraintsAnswer basicConstraints;

 private:
  CertExtHandle(int32_t count, velt::ExtensionRecord* views, uint8_t* octets)
      : count_(count), views_(views), octets_(octets) {}
  // Finds both decoders' extensions in one pass over the views.
  void locateDecoderExtensions();

  int32_t count_;
  velt::ExtensionRecord* views_;  // count_ of them, right after the handle
  uint8_t* octets_;               // the octets the views point into, after the views
  // Where the decoders' extensions are: kNotLookedUp, -1 for none, or the
  // index.
  static constexpr int32_t kNotLookedUp = -2;
  int32_t keyUsageIndex_ = kNotLookedUp;
  int32_t basicConstraintsIndex_ = kNotLookedUp;
};
