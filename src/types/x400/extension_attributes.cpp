#include "types/x400/extension_attributes.h"

#include <array>
#include <tuple>
#include <utility>

#include "primitives/asn1_string.h"
#include "types/x400/extension_values.h"

namespace velt {

namespace {

// Indexed by the type value; the numbering is that of the X.411
// extension-attribute type constants (common-name 1 ... terminal-type 23).
const char* const kTypeNames[kExtensionAttributeTypeNames] = {
    "0",
    "common_name",
    "teletex_common_name",
    "teletex_organization_name",
    "teletex_personal_name",
    "teletex_organizational_unit_names",
    "teletex_domain_defined_attributes",
    "pds_name",
    "physical_delivery_country_name",
    "postal_code",
    "physical_delivery_office_name",
    "physical_delivery_office_number",
    "extension_OR_address_components",
    "physical_delivery_personal_name",
    "physical_delivery_organization_name",
    "extension_physical_delivery_address_components",
    "unformatted_postal_address",
    "street_address",
    "post_office_box_address",
    "poste_restante_address",
    "unique_postal_name",
    "local_postal_attributes",
    "extended_network_address",
    "terminal_type",
};

using ValueConstructor = std::unique_ptr<Asn1Value> (*)();
// Walks the one element that fills an attribute's value wrapper, of the
// value type, depth levels below the root.
using ValueWalker = bool (*)(LayoutWalk&, const WalkElement&, int32_t depth);

template <size_t kIndex>
using ValueType = std::tuple_element_t<kIndex, ExtensionAttributeValueTypes>;

template <size_t kIndex>
std::unique_ptr<Asn1Value> construct() {
  return std::make_unique<ValueType<kIndex>>();
}

template <size_t kIndex>
bool walkValue(LayoutWalk& walk, const WalkElement& element, int32_t depth) {
  if (!layout::takes<ValueType<kIndex>>(element.identifier))
    return walk.refuse(WalkRefusal::kMalformed);
  WalkElement value = element;
  RecordsNothing nothing;
  return layout::walkContents<ValueType<kIndex>>(walk, value, nothing, depth);
}

struct ValueEntry {
  ValueConstructor construct;
  ValueWalker walk;
};

template <size_t... kIndex>
constexpr std::array<ValueEntry, sizeof...(kIndex)> valueEntries(std::index_sequence<kIndex...>) {
  return {{{construct<kIndex>, walkValue<kIndex>}...}};
}

// Indexed by type - 1.
constexpr auto kValueEntries =
    valueEntries(std::make_index_sequence<std::tuple_size_v<ExtensionAttributeValueTypes>>());
static_assert(kValueEntries.size() == kExtensionAttributeValueTypes, "one entry per value type");

// The entry of a type value, or nullptr for a type without a value.
const ValueEntry* valueEntry(int32_t type) {
  // One unsigned comparison rejects 0, the negative types and those above 23.
  const uint32_t index = static_cast<uint32_t>(type) - 1u;
  if (index >= static_cast<uint32_t>(kExtensionAttributeValueTypes)) return nullptr;
  return &kValueEntries[index];
}

}  // namespace

const char* extensionAttributeTypeName(int32_t type) {
  if (type < 0 || type >= kExtensionAttributeTypeNames) return nullptr;
  return kTypeNames[type];
}

std::unique_ptr<Asn1Value> newExtensionAttributeValue(int32_t type) {
  const ValueEntry* entry = valueEntry(type);
  return entry ? entry->construct() : nullptr;
}

std::unique_ptr<Asn1Value> ExtensionAttributeValue::newValue(Asn1Value* context) {
  // Inside an ExtensionAttribute the context is always its type; anything
  // else (a value decoded on its own) selects nothing.
  const auto* type = dynamic_cast<const Asn1Integer*>(context);
  if (!type) return nullptr;
  return newExtensionAttributeValue(type->toInt());
}

ExtensionAttribute::ExtensionAttribute() { declareTable(*this); }

namespace {

// The type's contents, as the walk records them for the value's choice.
struct TypeRecorder : RecordsNothing {
  using RecordsNothing::at;
  void at(MemberTag<layout::kMemberOf<ExtensionAttribute, 0>>, const WalkElement& e) {
    type = e.contents;
  }
  OctetSpan type;
};

}  // namespace

bool ContentsLayout<ExtensionAttribute>::walk(LayoutWalk& walk, const WalkElement& element,
                                              int32_t depth) {
  Asn1Cursor cursor(element.contents.data, element.contents.size);
  TypeRecorder recorder;
  if (!layout::walkRow<ExtensionAttribute, 0>(walk, cursor, recorder, depth)) return false;
  // The value: [1] around one element in any header form (the open type is
  // a holder), of the type the integer's value picks, one level below the
  // wrapper's.
  constexpr ComponentTag tag = layout::kTagOf<ExtensionAttribute, 1>;
  WalkElement outer;
  WalkElement value;
  if (!layout::within(walk, depth + 1) || !layout::readElement(walk, cursor, &outer)) return false;
  if (!layout::tagTakes<ExtensionAttributeValue, tag.number, tag.isExplicit>(outer.identifier) ||
      !layout::untag<ExtensionAttributeValue, tag.number, tag.isExplicit>(walk, outer, &value))
    return walk.refuse(WalkRefusal::kMalformed);
  const ValueEntry* entry = valueEntry(Asn1Integer::toIntOf(recorder.type.data, recorder.type.size));
  if (!entry || !layout::within(walk, depth + 2) || !entry->walk(walk, value, depth + 2))
    return walk.refuse(WalkRefusal::kMalformed);
  return cursor.empty() || walk.refuse(WalkRefusal::kMalformed);
}

}  // namespace velt
