// Decoders of the key usage and basic constraints extensions of a handle's
// certificate. Each decodes the extension's value into a local value.
#include <cstring>
#include <new>

#include "api/cert_ext_handle.h"
#include "types/x509/general_name.h"
#include "velt.h"

namespace {

// Decodes the first key usage extension into bits: 0 or kExtensionAbsent.
int32_t decodeKeyUsage(const CertExtHandle* handle, velt::KeyUsageBits* bits) {
  const velt::ExtensionRecord* e = handle->findExtension(velt::kIdKeyUsage);
  if (!e) return velt::kExtensionAbsent;
  if (bits->decode(e->value, e->valueSize, nullptr, velt::kFormatBinary) != 0)
    return velt::kExtensionAbsent;
  // A BIT STRING without even its unused-bits octet carries no usage.
  if (bits->contentLength() < 1) return velt::kExtensionAbsent;
  return 0;
}

int32_t keyUsage(CertExtHandle* handle, int32_t* usage) {
  if (!handle || !usage) return velt::kNullArgument;
  velt::KeyUsageBits bits;
  const int32_t status = decodeKeyUsage(handle, &bits);
  if (status != 0) return status;
  *usage = bits.bitsAsInt();
  return 0;
}

int32_t rawKeyUsage(CertExtHandle* handle, unsigned char* buffer, int32_t* bufferLength) {
  if (!handle || !bufferLength) return velt::kNullArgument;
  velt::KeyUsageBits bits;
  const int32_t status = decodeKeyUsage(handle, &bits);
  if (status != 0) return status;
  const int32_t n = bits.contentLength() - 1;
  const int32_t room = *bufferLength;
  *bufferLength = n;
  if (!buffer) return 0;
  if (static_cast<uint32_t>(room) < static_cast<uint32_t>(n)) return velt::kBufferTooSmall;
  if (n > 0) std::memcpy(buffer, bits.contents() + 1, static_cast<size_t>(n));
  return 0;
}

int32_t basicConstraints(CertExtHandle* handle, BasicConstraintsRecord* constraints) {
  if (!handle || !constraints) return velt::kNullArgument;
  velt::BasicConstraints value;
  const velt::ExtensionRecord* e = handle->findExtension(velt::kIdBasicConstraints);
  if (!e) return velt::kExtensionAbsent;
  if (value.decode(e->value, e->valueSize, nullptr, velt::kFormatBinary) != 0)
    return velt::kExtensionAbsent;
  BasicConstraintsRecord record;
  record.cA = value.cA.value() != 0 ? 1 : 0;
  record.pathLength = value.pathLenConstraint.toInt();
  std::memcpy(constraints, &record, sizeof record);
  return 0;
}

}  // namespace

extern "C" VELT_API int32_t VELT_CALL VELT_GetExtKeyUsage(CertExtHandle* handle,
                                                          int32_t* usage) {
  try {
    return keyUsage(handle, usage);
  } catch (...) {
    return velt::kOutOfMemory;
  }
}

extern "C" VELT_API int32_t VELT_CALL VELT_GetRawKeyUsage(CertExtHandle* handle,
                                                          unsigned char* buffer,
                                                          int32_t* bufferLength) {
  try {
    return rawKeyUsage(handle, buffer, bufferLength);
  } catch (...) {
    return velt::kOutOfMemory;
  }
}

extern "C" VELT_API int32_t VELT_CALL VELT_GetExtBasicConstrainits(
    CertExtHandle* handle, BasicConstraintsRecord* constraints) {
  try {
    return basicConstraints(handle, constraints);
  } catch (...) {
    return velt::kOutOfMemory;
  }
}
