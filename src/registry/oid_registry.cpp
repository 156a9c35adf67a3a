// OidRegistry: two indexes over the fixed table, built once. Both are
// complete after construction and only read afterwards, so the registry can
// be shared by any number of threads without a lock.
#include "registry/oid_registry.h"

#include <algorithm>
#include <cstring>

namespace velt {

namespace {
// Ids below idBound() that have no entry read as this text.
constexpr const char kNoText[] = "";
}  // namespace

const OidRegistry& OidRegistry::instance() {
  // A function-local static is initialised exactly once, even when several
  // threads make the first call together; it is destroyed at process exit.
  static const OidRegistry registry;
  return registry;
}

OidRegistry::OidRegistry() {
  const OidEntry* table = oidTable();
  entryCount_ = oidTableSize();
  idBound_ = static_cast<int32_t>(entryCount_) + 8;

  byId_.assign(static_cast<size_t>(idBound_), nullptr);
  byText_.reserve(entryCount_);
  for (size_t i = 0; i < entryCount_; ++i) {
    const OidEntry& entry = table[i];
    // The table keeps its ids in 0 .. idBound_ - 1 (checked where it is
    // defined); an id outside would simply not be reachable by id.
    if (entry.id >= 0 && entry.id < idBound_ && byId_[static_cast<size_t>(entry.id)] == nullptr) {
      byId_[static_cast<size_t>(entry.id)] = &entry;
    }
    byText_.push_back(TextIndexRow{std::string_view(entry.dashedText), entry.id});
  }
  std::sort(byText_.begin(), byText_.end(), [](const TextIndexRow& a, const TextIndexRow& b) {
    return a.text != b.text ? a.text < b.text : a.id < b.id;
  });
}

const char* OidRegistry::text(int32_t id) const {
  if (id < 0 || id >= idBound_) {
    return kNoText;
  }
  const OidEntry* entry = byId_[static_cast<size_t>(id)];
  return entry != nullptr ? entry->dashedText : kNoText;
}

const char* OidRegistry::symbolicName(int32_t id) const {
  if (id < 0 || id >= idBound_) {
    return kNoText;
  }
  const OidEntry* entry = byId_[static_cast<size_t>(id)];
  return entry != nullptr ? entry->symbolicName : kNoText;
}

int32_t OidRegistry::idForText(const char* dashedText, size_t length) const {
  // No entry has an empty text: the empty text names no identifier, even
  // though the ids without an entry read as empty.
  if (dashedText == nullptr || length == 0) {
    return -1;
  }
  const std::string_view key(dashedText, length);
  auto row = std::lower_bound(byText_.begin(), byText_.end(), key,
                              [](const TextIndexRow& r, std::string_view k) { return r.text < k; });
  if (row == byText_.end() || row->text != key || row->id < 0 || row->id >= idBound_) {
    return -1;
  }
  return row->id;
}

int32_t OidRegistry::idForText(const char* dashedText) const {
  if (dashedText == nullptr) {
    return -1;
  }
  return idForText(dashedText, std::strlen(dashedText));
}

}  // namespace velt
