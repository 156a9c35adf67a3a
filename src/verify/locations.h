// Where a reason points: a component's path and its byte offset in the
// certificate, from the offsets the inspection model keeps (extensions,
// the key, the signed part) and from the lengths of the elements beside
// them. A derived offset is checked against the certificate's octets and
// given as -1 when they do not bear it out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "velt/verify.h"

namespace velt::verify {

enum class Component {
  kCertificate,
  kSerialNumber,
  kIssuer,
  kNotBefore,
  kNotAfter,
  kSubject,
  kSubjectPublicKeyInfo,
  kSignatureAlgorithm,
  kSignatureValue,
};

struct Location {
  std::string path;
  int64_t offset = -1;
};

Location locate(const Certificate& certificate, Component component);
// The extension at index in certificate.extensions.
Location locateExtension(const Certificate& certificate, size_t index);

// The index of the first extension with oid, or -1.
int extensionIndex(const Certificate& certificate, const char* oid);

}  // namespace velt::verify
