// The extension attributes of an ORAddress: a SET OF pairs of an integer
// type and a value whose ASN.1 type that integer selects. The value factory
// (types 1 to 23) is declared here; the value types it creates live in
// extension_values.h.
#pragma once

#include <cstdint>
#include <memory>

#include "primitives/asn1_integer.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_sequence.h"
#include "runtime/layout_walk.h"

namespace velt {

// Number of named extension-attribute types, 0 to 23.
constexpr int32_t kExtensionAttributeTypeNames = 24;
// Types 1 to 23 have a value type; every other type has none.
constexpr int32_t kExtensionAttributeValueTypes = 23;

// Name of an extension-attribute type ("0" for 0, "common_name" for 1, ...,
// "terminal_type" for 23); nullptr outside 0 to 23.
const char* extensionAttributeTypeName(int32_t type);

// A new, empty value of the type's value type, or none for a type outside
// 1 to 23. The factory of ExtensionAttributeValue.
std::unique_ptr<Asn1Value> newExtensionAttributeValue(int32_t type);

// An INTEGER (ub-extension-attributes) that renders by its name.
class ExtensionAttributeType : public Asn1NamedInteger {
 public:
  ExtensionAttributeType() : Asn1NamedInteger(extensionAttributeTypeName) {}
};

//   extension-attribute-value [1] ANY DEFINED BY extension-attribute-type
// The factory reads the ExtensionAttributeType that precedes the value.
class ExtensionAttributeValue : public Asn1OpenType {
 public:
  ExtensionAttributeValue() = default;
  // None without a preceding integer type, or for a type without a value.
  std::unique_ptr<Asn1Value> newValue(Asn1Value* context) override;
  // Its wrapper holds any one element, as the in-place walk reads it; the
  // element is then walked as the factory's type (ContentsLayout below).
  static bool takesIdentifier(uint8_t /*identifier*/) { return true; }
};

//   ExtensionAttribute ::= SEQUENCE {
//     extension-attribute-type   [0] IMPLICIT INTEGER (0..ub-extension-attributes),
//     extension-attribute-value  [1] ANY DEFINED BY extension-attribute-type }
// The component names are carried without the "e" of "extension".
class ExtensionAttribute : public Asn1Sequence {
 public:
  ExtensionAttribute();
  ExtensionAttributeType& type() { return type_; }
  ExtensionAttributeValue& value() { return value_; }

 private:
  template <typename>
  friend struct ComponentTable;
  ExtensionAttributeType type_;
  ExtensionAttributeValue value_;
};

template <>
struct ComponentTable<ExtensionAttribute> {
  static constexpr auto kRows =
      std::make_tuple(Row<&ExtensionAttribute::type_>{"xtension_attribute_type", implicitTag(0)},
                      Row<&ExtensionAttribute::value_>{"xtension_attribute_value", explicitTag(1)});
};

// In place, the value is walked as the factory's type for the integer
// before it (extension_attributes.cpp), which the rows alone do not say.
template <>
struct ContentsLayout<ExtensionAttribute> {
  static bool walk(LayoutWalk& walk, const WalkElement& element, int32_t depth);
};

//   ExtensionAttributes ::= SET OF ExtensionAttribute
// Elements are kept in arrival order.
class ExtensionAttributes : public ListOf<ExtensionAttribute, Asn1SetOf> {};

}  // namespace velt
