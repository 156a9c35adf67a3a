// Asn1Sequence and Asn1Set: constructed values with an ordered list of named
// components. Generated SEQUENCE and SET types derive from them and declare
// their component table in the constructor.
#pragma once

#include "runtime/asn1_value.h"
#include "runtime/component_list.h"

namespace velt {

class Asn1Sequence : public Asn1Value {
 public:
  static constexpr uint8_t kIdentifier = 0x30;  // universal, constructed, 16
  Asn1Sequence();
  ~Asn1Sequence() override = default;
  int32_t computeLength() override;
  const char* render(ByteString& text, int indent) override;
  [[nodiscard]] int32_t decodeContents(DecodeContext& dc, Asn1Value* context) override;
  void encodeContents() override;

  ComponentList& componentList() { return list_; }
  const ComponentList& componentList() const { return list_; }
  size_t componentCount() const { return list_.components.size(); }
  Asn1Value* component(size_t i) const { return list_.components[i]; }

  // One line per present component, introduced by its name (withNames) or by
  // its index label "[00]".
  const char* renderComponents(ByteString& text, int indent, bool withNames);

 protected:
  void addComponents(std::initializer_list<Asn1Value*> values) {
    velt::addComponents(list_, values);
  }
  void addNames(std::initializer_list<const char*> names) { velt::addNames(list_, names); }
  // The type's component table (runtime/component_list.h).
  template <size_t kRows>
  void declareComponents(const Component (&rows)[kRows]) {
    velt::declareComponents(list_, rows);
  }
  // The type's compile-time table (ComponentTable<Self>), from which the
  // in-place walk reads the same structure.
  template <typename Self>
  void declareTable(Self& self) {
    velt::declareTable(list_, self);
  }

  ComponentList list_;
};

class Asn1Set : public Asn1Sequence {
 public:
  static constexpr uint8_t kIdentifier = 0x31;  // universal, constructed, 17
  Asn1Set() { setTagNumber(17); }
};

}  // namespace velt
