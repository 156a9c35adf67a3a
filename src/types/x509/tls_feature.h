// The TLS feature extension (RFC 7633).
#pragma once

#include "types/x509/extension_support.h"

namespace velt {

// A TLS extension type number: INTEGER (0..65535).
class TlsExtensionType : public BoundedInteger {
 public:
  TlsExtensionType() : BoundedInteger(0, 65535) {}
};

// Features ::= SEQUENCE OF INTEGER
// The numbers are TLS extension types, so each is read within 0..65535.
class TlsFeatures : public ListOf<TlsExtensionType> {};

}  // namespace velt
