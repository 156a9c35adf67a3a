#include "inspect/oid_text.h"

#include <cstring>
#include <string_view>

#include "primitives/asn1_object_id.h"

namespace velt::inspect {
namespace {

// The length and the last two octets, which tell the table's rows apart
// well enough (the rows of one arc differ in their last octets), mixed by a
// multiplication: a few instructions whatever the length.
uint32_t hashOf(const uint8_t* octets, size_t n) {
  const uint32_t last = n >= 2 ? uint32_t{octets[n - 2]} << 8 | octets[n - 1] : octets[0];
  return ((static_cast<uint32_t>(n) << 16 | last) * 2654435761u) >> 16;
}

// The naming table's rows by their content octets, in an open-addressed
// table a quarter full at most. Built on the first lookup (a function
// static, so concurrent first calls are safe) and never changed after.
// A row's octets are those of its dotted text's shortest encoding; a row
// whose text gives none, or other than itself back, is left to the text
// lookup. The first row of a text keeps its slot, as in the text index.
struct OctetIndex {
  static constexpr size_t kSlots = 2048;  // a power of two
  static constexpr size_t kMostOctets = 30;

  struct Slot {
    const OidNameEntry* entry = nullptr;
    uint8_t size = 0;
    uint8_t dottedSize = 0;
    uint8_t octets[kMostOctets] = {};
  };

  OctetIndex() {
    const OidNameEntry* table = oidNameTable();
    const size_t rows = oidNameTableSize();
    for (size_t r = 0; r < rows && 4 * r < kSlots; ++r) {
      const OidNameEntry& entry = table[r];
      const size_t dottedSize = std::strlen(entry.dotted);
      Asn1ObjectId id;
      if (!id.setText(entry.dotted) || dottedSize > UINT8_MAX) continue;
      const auto n = static_cast<size_t>(id.contentLength());
      if (n == 0 || n > kMostOctets ||
          Asn1ObjectId::dottedText(id.contents(), n) != std::string_view(entry.dotted, dottedSize))
        continue;
      size_t i = hashOf(id.contents(), n) & (kSlots - 1);
      while (slots[i].entry && !same(slots[i], id.contents(), n)) i = (i + 1) & (kSlots - 1);
      if (slots[i].entry) continue;
      Slot& slot = slots[i];
      slot.entry = &entry;
      slot.size = static_cast<uint8_t>(n);
      slot.dottedSize = static_cast<uint8_t>(dottedSize);
      std::memcpy(slot.octets, id.contents(), n);
    }
  }

  static bool same(const Slot& slot, const uint8_t* octets, size_t n) {
    return slot.size == n && std::memcmp(slot.octets, octets, n) == 0;
  }

  const Slot* find(const uint8_t* octets, size_t n) const {
    if (n == 0 || n > kMostOctets) return nullptr;
    for (size_t i = hashOf(octets, n) & (kSlots - 1); slots[i].entry; i = (i + 1) & (kSlots - 1))
      if (same(slots[i], octets, n)) return &slots[i];
    return nullptr;
  }

  Slot slots[kSlots];
};

const OctetIndex& octetIndex() {
  static const OctetIndex index;
  return index;
}

}  // namespace

OidText oidTextOf(const uint8_t* octets, size_t n) {
  if (const OctetIndex::Slot* slot = octetIndex().find(octets, n))
    return OidText{std::string(slot->entry->dotted, slot->dottedSize), slot->entry};
  OidText out;
  // Not a row's shortest encoding: a text the table may still have (an
  // arc written with a leading 0x80 octet reads as the same text).
  out.dotted = Asn1ObjectId::dottedText(octets, n);
  if (!out.dotted.empty() && oidName(out.dotted)) {
    // The entry as the text lookup finds it: oidName gives its name only.
    const OidNameEntry* table = oidNameTable();
    for (size_t r = 0; r < oidNameTableSize(); ++r)
      if (out.dotted == table[r].dotted) {
        out.entry = &table[r];
        break;
      }
  }
  return out;
}

OidText oidTextOf(const Asn1ObjectId& oid) {
  return oidTextOf(oid.contents(), static_cast<size_t>(oid.contentLength()));
}

}  // namespace velt::inspect
