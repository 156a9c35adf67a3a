// The certificate and CRL sets of a PKCS #7/CMS signed-data message (the
// "certs-only" bundles, .p7b and .p7c), read through the type library's
// grammar (types/cms/signed_data.h): where each element lies, so that the
// files layer makes each its own entry without copying or decoding it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "files/pki_objects.h"

namespace velt::files {

struct BundleElement {
  size_t offset = 0;  // within the message's octets
  size_t size = 0;
  // kNone for an element of the certificate set, kCrl for one of the CRL set.
  PkiObject object = PkiObject::kNone;
  // The X.509 choice (a SEQUENCE): false for the other choices (attribute
  // certificates, other formats, which carry a context tag).
  bool x509 = true;
};

// What forEachBundleElement says of signed data that holds nothing.
extern const char* const kEmptyBundle;

// Calls visit on each element of the certificate set, then of the CRL set,
// in order. nullptr when the message is signed data; else why it is not a
// bundle ("that does not decode as signed data", "of another content type
// than signed data", kEmptyBundle), after visiting none.
const char* forEachBundleElement(const uint8_t* der, size_t length,
                                 const std::function<void(const BundleElement&)>& visit);

}  // namespace velt::files
