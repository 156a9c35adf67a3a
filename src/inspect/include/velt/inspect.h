// The inspection's public C++ interface: a certificate's DER read whole into
// the model of velt/inspect/model.h, and that model written as the JSON
// object `velt info --json` prints (without its file and index).
//
// The core computes no digests: toJson with Fingerprints takes those the
// caller made (libcrypto, hashlib, WebCrypto). There is no ABI promise
// across versions of this interface; the eight C functions of velt.h keep
// theirs.
#pragma once

#include <cstddef>
#include <string>

#include "velt/inspect/export.h"
#include "velt/inspect/model.h"

namespace velt::inspect {

// Reads the certificate at der (octets after its element are ignored, and
// noted as a trailing-data deviation). Throws DecodeError when it does not
// decode, std::bad_alloc when memory runs out.
VELT_INSPECT_API Certificate inspect(const unsigned char* der, std::size_t length);

// The same for callers built without exceptions: true and the certificate
// in out, or false and why in error (memory exhaustion included, with the
// code -4018).
VELT_INSPECT_API bool inspect(const unsigned char* der, std::size_t length, Certificate& out,
                              DecodeError& error) noexcept;

// {"status": "parsed", version, serialNumber, ..., extensions, deviations}:
// the contract's object with no fingerprints member and the key's
// sha256Pin null.
VELT_INSPECT_API std::string toJson(const Certificate& certificate);
// The same with "fingerprints" and the key's "sha256Pin" from fingerprints.
VELT_INSPECT_API std::string toJson(const Certificate& certificate,
                                    const Fingerprints& fingerprints);
// {"status": "rejected", "error": {code, reason, ..., message, path, offset}}
VELT_INSPECT_API std::string toJson(const DecodeError& error);

}  // namespace velt::inspect
