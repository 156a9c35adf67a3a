// The extension handle: open, read extensions one by one, release.
#include "api/cert_ext_handle.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "primitives/asn1_object_id.h"
#include "primitives/object_id_key.h"
#include "primitives/scratch_buffer.h"
#include "registry/oid_registry.h"
#include "runtime/asn1_tag.h"
#include "types/x509/certificate_walk.h"
#include "velt.h"

using velt::ExtensionRecord;

CertExtHandle* CertExtHandle::allocate(int32_t count, int32_t octetCount) {
  if (count < 0 || octetCount < 0) return nullptr;
  // Counted in 64 bits: on a 32-bit system a large input's sum must not
  // wrap around to a small block.
  const uint64_t viewBytes = static_cast<uint64_t>(count) * sizeof(ExtensionRecord);
  const uint64_t total = sizeof(CertExtHandle) + viewBytes + static_cast<uint64_t>(octetCount);
  if (total > SIZE_MAX) return nullptr;
  // The views follow the handle, whose size is a multiple of its alignment,
  // which is at least theirs (both hold pointers).
  static_assert(alignof(CertExtHandle) >= alignof(ExtensionRecord), "views after the handle");
  void* block = ::operator new(static_cast<size_t>(total), std::nothrow);
  if (!block) return nullptr;
  auto* bytes = static_cast<uint8_t*>(block);
  auto* views = reinterpret_cast<ExtensionRecord*>(bytes + sizeof(CertExtHandle));
  uint8_t* octets = bytes + sizeof(CertExtHandle) + static_cast<size_t>(viewBytes);
  return new (block) CertExtHandle(count, views, octets);
}

void CertExtHandle::operator delete(void* p) noexcept { ::operator delete(p); }

void CertExtHandle::locateDecoderExtensions() {
  // The texts the decoders look for, as keys made once; every comparison
  // of identifiers is answered by their texts (primitives/object_id_key.h).
  static const velt::ObjectIdKey keys[] = {
      velt::ObjectIdKey(velt::OidRegistry::instance().text(velt::kIdKeyUsage)),
      velt::ObjectIdKey(velt::OidRegistry::instance().text(velt::kIdBasicConstraints))};
  // An identifier's last octet, when it ends a subidentifier, is the low
  // seven bits of its last arc in any form of the arcs, longer than needed
  // or not; one that is neither key's ends in another arc and has another
  // text, so most extensions are passed over by that octet alone.
  // A key without octets has a text no encoding formats as: it matches
  // nothing.
  auto lastOf = [](const velt::ObjectIdKey& key) {
    return key.hasOctets() ? key.octets()[key.octetCount() - 1] : -1;
  };
  static const int lastOctet[] = {lastOf(keys[0]), lastOf(keys[1])};
  int32_t found[2] = {-1, -1};
  // Whether view e is key k's identifier: the key's own octets are the
  // shortest form of its text, so the same octets have the same text; any
  // other form is compared by the key.
  auto isKey = [](const ExtensionRecord& e, const velt::ObjectIdKey& key) {
    if (key.hasOctets() && e.idSize == key.octetCount()) {
      bool same = true;
      for (int32_t j = 0; same && j < e.idSize; ++j) same = e.id[j] == key.octets()[j];
      if (same) return true;
    }
    return key.matchesOctets(e.id, e.idSize, e.idArcs);
  };
  for (int32_t i = 0; i < count_ && (found[0] < 0 || found[1] < 0); ++i) {
    const ExtensionRecord& e = views_[i];
    const int last = e.idSize > 0 ? e.id[e.idSize - 1] : 0x80;
    for (int k = 0; k < 2; ++k)
      if ((last >= 0x80 || last == lastOctet[k]) && found[k] < 0 && isKey(e, keys[k]))
        found[k] = i;
  }
  keyUsageIndex_ = found[0];
  basicConstraintsIndex_ = found[1];
}

const ExtensionRecord* CertExtHandle::findExtension(int registryId) {
  if (keyUsageIndex_ == kNotLookedUp) locateDecoderExtensions();
  if (registryId == velt::kIdKeyUsage) return extension(keyUsageIndex_);
  if (registryId == velt::kIdBasicConstraints) return extension(basicConstraintsIndex_);
  return nullptr;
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

// The one viewer: count records in order (records.next), whose identifier
// and value octets all lie in source; the handle keeps a copy of source and
// views of the same octets in it. The caller may release its input then.
template <typename Records>
CertExtHandle* viewExtensions(int32_t count, velt::OctetSpan source, Records& records) {
  CertExtHandle* handle = CertExtHandle::allocate(count, source.size);
  if (!handle) return nullptr;
  uint8_t* copy = handle->octets();
  if (source.size > 0) std::memcpy(copy, source.data, static_cast<size_t>(source.size));
  auto inCopy = [&source, copy](const uint8_t* p) { return copy + (p - source.data); };
  ExtensionRecord* views = handle->views();
  int32_t n = 0;
  while (n < count && records.next(&views[n])) {
    views[n].id = inCopy(views[n].id);
    views[n].value = inCopy(views[n].value);
    ++n;
  }
  handle->setCount(n);
  return handle;
}

// The walk's records: the ones it noted, in place.
class NotedRecords {
 public:
  explicit NotedRecords(const velt::NotedExtensions& noted) : items_(noted.items) {}
  bool next(ExtensionRecord* record) {
    *record = *items_++;
    return true;
  }

 private:
  const ExtensionRecord* items_;
};

// A walked certificate: the extensions' records point into the list's
// contents, which is what the handle copies. A list longer than the walk
// noted is read again.
CertExtHandle* viewWalked(const velt::CertificateWalk& walk) {
  if (!walk.hasExtensions) {
    NotedRecords none(walk.notedExtensions);
    return viewExtensions(0, velt::OctetSpan{}, none);
  }
  if (walk.notedExtensions.complete) {
    NotedRecords noted(walk.notedExtensions);
    return viewExtensions(walk.extensionCount, walk.extensions, noted);
  }
  velt::WalkedExtensions list(walk.extensions);
  return viewExtensions(walk.extensionCount, walk.extensions, list);
}

int32_t extInit(const unsigned char* data, int32_t dataLength, int32_t* count,
                CertExtHandle** handle) {
  if (!data || !handle) return velt::kNullArgument;
  CertExtHandle* created = nullptr;
  try {
    // The walk vouches for exactly what the Certificate tree decodes.
    velt::CertificateWalk walk;
    if (!velt::walkCertificate(data, dataLength, &walk)) return velt::kCertUndecodable;
    created = viewWalked(walk);
    if (!created) return velt::kOutOfMemory;
  } catch (const std::bad_alloc&) {
    return velt::kOutOfMemory;
  }
  if (count) *count = created->count();
  *handle = created;
  return 0;
}

int32_t extAttr(CertExtHandle* handle, int32_t index, uint32_t nameSize, char* name,
                unsigned char* critical, int32_t* valueLength) {
  if (!handle) return velt::kNullArgument;
  const ExtensionRecord* e = handle->extension(index);
  if (!e) return velt::kExtensionAbsent;
  if (name) {
    const size_t room = velt::Asn1ObjectId::textCapacityFor(e->idArcs);
    if (nameSize >= room) {
      // The longest text the arcs can make fits: formatted in place, it is
      // the same bytes as a copy of it (the text and its zero).
      velt::Asn1ObjectId::formatOctets(e->id, e->idSize, e->idArcs, name);
    } else {
      velt::ScratchBuffer<char, 256> scratch(room);
      char* text = scratch.data();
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
