// TypeAndValue: SEQUENCE { OBJECT IDENTIFIER, open type defined by it }, the
// base of AlgorithmIdentifier and AttributeTypeAndValue. The subclass owns
// the open type and hands it over with attachValue.
#pragma once

#include "primitives/asn1_object_id.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_sequence.h"

namespace velt {

class TypeAndValue : public Asn1Sequence {
 public:
  TypeAndValue() = default;
  // Slot 5: discards the current value, creates one through the factory from
  // the identifier and makes it a copy of value.
  [[nodiscard]] virtual int32_t setValue(Asn1Value* value);
  // Slot 6: makes value a copy of the open type's current value.
  [[nodiscard]] virtual int32_t getValue(Asn1Value* value);

  Asn1ObjectId& type() { return type_; }
  const Asn1ObjectId& type() const { return type_; }
  Asn1OpenType* valueHolder() const { return value_; }
  // The open type's current value, stepping into a chosen alternative.
  Asn1Value* value() const;

 protected:
  // Registers the identifier and the subclass's open type with their names.
  void attachValue(Asn1OpenType* value, const char* typeName, const char* valueName);
  // The same from the subclass's compile-time table (ComponentTable<Self>:
  // the identifier, then the open type).
  template <typename Self, typename Value>
  void attachTable(Self& self, Value* value) {
    value_ = value;
    velt::declareTable(list_, self);
  }
  // A subclass's table names the identifier.
  template <typename>
  friend struct ComponentTable;

  Asn1ObjectId type_;
  Asn1OpenType* value_ = nullptr;
};

}  // namespace velt
