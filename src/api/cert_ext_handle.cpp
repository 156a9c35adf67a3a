// The extension handle: open, read extensions one by one, release.
#include "api/cert_ext_handle.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "primitives/object_id_key.h"
#include "primitives/scratch_buffer.h"
#include "registry/oid_registry.h"
#include "velt.h"

using velt::ExtensionRecord;

namespace {

// The index of the first extension whose identifier has the key's text, or -1.
int32_t findMatching(const std::vector<ExtensionRecord>& extensions, const velt::ObjectIdKey& key) {
  for (size_t i = 0; i < extensions.size(); ++i) {
    const ExtensionRecord& e = extensions[i];
    if (key.matchesOctets(e.id, e.idSize, e.idArcs)) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace

const ExtensionRecord* CertExtHandle::findExtension(int registryId) const {
  // The texts the decoders look for, as keys made once.
  static const velt::ObjectIdKey keyUsage(velt::OidRegistry::instance().text(velt::kIdKeyUsage));
  static const velt::ObjectIdKey basicConstraints(
      velt::OidRegistry::instance().text(velt::kIdBasicConstraints));
  int32_t index;
  if (registryId == velt::kIdKeyUsage) {
    if (keyUsageIndex_ == kNotLookedUp) keyUsageIndex_ = findMatching(extensions, keyUsage);
    index = keyUsageIndex_;
  } else if (registryId == velt::kIdBasicConstraints) {
    if (basicConstraintsIndex_ == kNotLookedUp)
      basicConstraintsIndex_ = findMatching(extensions, basicConstraints);
    index = basicConstraintsIndex_;
  } else {
    index = findMatching(extensions,
                         velt::ObjectIdKey(velt::OidRegistry::instance().text(registryId)));
  }
  return extension(index);
}

namespace {

constexpr char kUnknownName[] = "unknown";

// The size of an extension value's DER encoding, header included.
int32_t encodedValueLength(const ExtensionRecord& e) {
  velt::Asn1Tag header;
  header.number = 4;
  header.length = e.valueSize;
  return header.headerSize() + e.valueSize;
}

// The extensions of a scanned certificate: the noted ones, or the list read
// again when it is longer. The spans point into the caller's input, which
// starts at input; the views point to the same octets in the handle's copy.
void viewScanned(const velt::CertificateScan& scan, const uint8_t* input,
                 CertExtHandle* handle) {
  const uint8_t* copy = handle->encoding.data();
  auto inCopy = [input, copy](const uint8_t* p) { return copy + (p - input); };
  handle->extensions.reserve(static_cast<size_t>(scan.extensionCount));
  const velt::NotedExtensions& noted = scan.notedExtensions;
  if (noted.complete) {
    for (int32_t i = 0; i < scan.extensionCount; ++i) {
      ExtensionRecord view = noted.items[i];
      view.id = inCopy(view.id);
      view.value = inCopy(view.value);
      handle->extensions.push_back(view);
    }
    return;
  }
  velt::ScannedExtensions list({inCopy(scan.extensions.data), scan.extensions.size});
  ExtensionRecord view;
  while (list.next(&view)) handle->extensions.push_back(view);
}

// The extensions of a decoded certificate.
void viewDecoded(const velt::Certificate& certificate, CertExtHandle* handle) {
  const velt::Extensions* list = certificate.extensionList();
  if (!list) return;
  handle->extensions.reserve(list->count());
  for (size_t i = 0; i < list->count(); ++i) {
    const velt::Extension* e = list->at(i);
    handle->extensions.push_back(ExtensionRecord{e->extnID.contents(), e->extnValue.contents(),
                                               e->extnID.contentLength(),
                                               e->extnValue.contentLength(), e->extnID.arcCount(),
                                               e->isCritical()});
  }
}

int32_t extInit(const unsigned char* data, int32_t dataLength, int32_t* count,
                CertExtHandle** handle) {
  if (!data || !handle) return velt::kNullArgument;
  std::unique_ptr<CertExtHandle> created(new (std::nothrow) CertExtHandle);
  if (!created) return velt::kOutOfMemory;
  try {
    velt::CertificateScan scan;
    if (velt::scanCertificate(data, dataLength, &scan)) {
      if (scan.hasExtensions) {
        // The handle keeps its own copy of the octets up to the end of the
        // extensions: the caller may release the input.
        created->encoding.assign(data, scan.extensions.data + scan.extensions.size);
        viewScanned(scan, data, created.get());
      }
    } else {
      // Only the decoding draws from the handle's arena; later calls on the
      // handle allocate nothing there.
      velt::ArenaScope scope(&created->arena);
      created->certificate = std::make_unique<velt::Certificate>();
      if (created->certificate->decode(data, dataLength, nullptr, velt::kFormatBinary) != 0)
        return velt::kCertUndecodable;
      viewDecoded(*created->certificate, created.get());
    }
  } catch (const std::bad_alloc&) {
    return velt::kOutOfMemory;
  }
  if (count) *count = static_cast<int32_t>(created->extensions.size());
  *handle = created.release();
  return 0;
}

int32_t extAttr(CertExtHandle* handle, int32_t index, uint32_t nameSize, char* name,
                unsigned char* critical, int32_t* valueLength) {
  if (!handle) return velt::kNullArgument;
  const ExtensionRecord* e = handle->extension(index);
  if (!e) return velt::kExtensionAbsent;
  if (name) {
    velt::ScratchBuffer<char, 256> room(velt::Asn1ObjectId::textCapacityFor(e->idArcs));
    char* text = room.data();
    velt::Asn1ObjectId::formatOctets(e->id, e->idSize, e->idArcs, text);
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
  if (critical) *critical = e->critical ? 1 : 0;
  if (valueLength) *valueLength = encodedValueLength(*e);
  return 0;
}

int32_t extValue(CertExtHandle* handle, int32_t index, uint32_t bufferSize,
                 unsigned char* buffer) {
  if (!handle || !buffer) return velt::kNullArgument;
  const ExtensionRecord* e = handle->extension(index);
  if (!e) return velt::kExtensionAbsent;
  const int32_t length = encodedValueLength(*e);
  if (bufferSize < static_cast<uint32_t>(length)) return velt::kBufferTooSmall;
  // The OCTET STRING in DER: its shortest header, then its contents.
  const int header = velt::writeTagHeader(buffer, 4, e->valueSize, 0);
  if (e->valueSize > 0)
    std::memcpy(buffer + header, e->value, static_cast<size_t>(e->valueSize));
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
