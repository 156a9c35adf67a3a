// The extension handle: open, read extensions one by one, release.
#include "api/cert_ext_handle.h"

#include <cstring>
#include <new>

#include "registry/oid_registry.h"
#include "velt.h"

using velt::Extension;

velt::Extension* CertExtHandle::findExtension(int registryId) const {
  const velt::Extensions* list = certificate ? certificate->extensionList() : nullptr;
  if (!list) return nullptr;
  return list->findExtension(velt::OidRegistry::instance().text(registryId), 0);
}

namespace {

constexpr char kUnknownName[] = "unknown";

int32_t extInit(const unsigned char* data, int32_t dataLength, int32_t* count,
                CertExtHandle** handle) {
  if (!data || !handle) return velt::kNullArgument;
  std::unique_ptr<CertExtHandle> created(new (std::nothrow) CertExtHandle);
  if (!created) return velt::kOutOfMemory;
  // Only the decoding draws from the handle's arena; later calls on the
  // handle allocate nothing there.
  velt::ArenaScope scope(&created->arena);
  try {
    created->certificate = std::make_unique<velt::Certificate>();
  } catch (const std::bad_alloc&) {
    return velt::kOutOfMemory;
  }
  if (created->certificate->decode(data, dataLength, nullptr, velt::kFormatBinary) != 0)
    return velt::kCertUndecodable;
  if (count) *count = static_cast<int32_t>(created->certificate->extensionCount());
  *handle = created.release();
  return 0;
}

int32_t extAttr(CertExtHandle* handle, int32_t index, uint32_t nameSize, char* name,
                unsigned char* critical, int32_t* valueLength) {
  if (!handle) return velt::kNullArgument;
  Extension* e = handle->extension(index);
  if (!e) return velt::kExtensionAbsent;
  if (name) {
    const char* text = e->extnID.dashedText();
    const size_t length = std::strlen(text);
    if (nameSize > length) {
      std::memcpy(name, text, length + 1);
    } else if (nameSize > 0) {
      // As much of "unknown" as fits, always terminated.
      size_t n = sizeof kUnknownName - 1;
      if (n > nameSize - 1) n = nameSize - 1;
      std::memcpy(name, kUnknownName, n);
      name[n] = '\0';
    }
  }
  if (critical) *critical = e->isCritical() ? 1 : 0;
  if (valueLength) *valueLength = e->extnValue.encodedLength(velt::kFormatBinary, 0, 0, 64);
  return 0;
}

int32_t extValue(CertExtHandle* handle, int32_t index, uint32_t bufferSize,
                 unsigned char* buffer) {
  if (!handle || !buffer) return velt::kNullArgument;
  Extension* e = handle->extension(index);
  if (!e) return velt::kExtensionAbsent;
  const int32_t length = e->extnValue.encodedLength(velt::kFormatBinary, 0, 0, 64);
  if (bufferSize < static_cast<uint32_t>(length)) return velt::kBufferTooSmall;
  e->extnValue.encode(buffer, velt::kFormatBinary);
  return 0;
}

}  // namespace

extern "C" VELT_API int32_t VELT_CALL VELT_GetCertExtInit(const unsigned char* data,
                                                          int32_t dataLength, int32_t* count,
                                                          CertExtHandle** handle) {
  try {
    return extInit(data, dataLength, count, handle);
  } catch (const std::bad_alloc&) {
    return velt::kOutOfMemory;
  } catch (...) {
    return velt::kCertUndecodable;
  }
}

extern "C" VELT_API int32_t VELT_CALL VELT_GetExtAttr(CertExtHandle* handle, int32_t index,
                                                      uint32_t nameSize, char* name,
                                                      unsigned char* critical,
                                                      int32_t* valueLength) {
  try {
    return extAttr(handle, index, nameSize, name, critical, valueLength);
  } catch (...) {
    return velt::kOutOfMemory;
  }
}

extern "C" VELT_API int32_t VELT_CALL VELT_GetExtValue(CertExtHandle* handle, int32_t index,
                                                       uint32_t bufferSize,
                                                       unsigned char* buffer) {
  try {
    return extValue(handle, index, bufferSize, buffer);
  } catch (...) {
    return velt::kOutOfMemory;
  }
}

extern "C" VELT_API int32_t VELT_CALL VELT_GetCertExtFinal(CertExtHandle* handle) {
  delete handle;
  return 0;
}
