// OidRegistry: the process-wide table of the object identifiers the system
// knows by number. Each entry pairs a numeric id with a symbolic name and the
// identifier's dashed text ("2-5-29-15"). Built once, on first use, from a
// fixed table of 312 entries; lives until the process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velt {

struct OidEntry {
  int32_t id;
  const char* symbolicName;
  const char* dashedText;
};

class OidRegistry {
 public:
  // Builds the registry on the first call (safe when several threads make
  // that first call at once); the same object on every call.
  static const OidRegistry& instance();

  // The dashed text stored under id; the empty text when there is none.
  // Lookups never change the registry, so concurrent readers are safe.
  const char* text(int32_t id) const;
  // The symbolic name stored under id ("id_ce_keyUsage"); empty when none.
  const char* symbolicName(int32_t id) const;
  // Number of entries plus 8: 320, one more than the highest id.
  int32_t idBound() const { return idBound_; }
  // The first id whose dashed text equals text byte for byte, or -1. Gives
  // the same answer as scanning text(0) .. text(idBound() - 1).
  int32_t idForText(const char* dashedText, size_t length) const;
  int32_t idForText(const char* dashedText) const;
  size_t entryCount() const { return entryCount_; }

  OidRegistry(const OidRegistry&) = delete;
  OidRegistry& operator=(const OidRegistry&) = delete;

 private:
  OidRegistry();

  struct TextIndexRow {
    std::string_view text;
    int32_t id;
  };

  int32_t idBound_ = 0;
  size_t entryCount_ = 0;
  // The entry under each id 0 .. idBound_ - 1, null where there is none.
  // Sized once at construction; never changed afterwards.
  std::vector<const OidEntry*> byId_;
  // Every entry's dashed text with its id, ordered by text and then by id,
  // so the first row equal to a text carries the lowest id with that text.
  std::vector<TextIndexRow> byText_;
};

// The fixed table: 312 entries in id order.
const OidEntry* oidTable();
size_t oidTableSize();

}  // namespace velt
