/*
 * Pairs an identifier with the open type it selects; type_ must be set before setValue, which
 * creates the value from it.
 */
#include "runtime/type_and_value.h"

namespace velt {

void TypeAndValue::attachValue(Asn1OpenType* value, const char* typeName,
                               const char* valueName) {
  value_ = value;
  addComponents({&type_, value_});
  addNames({typeName, valueName});
}

int32_t TypeAndValue::setValue(Asn1Value* value) {
  if (!value_) return kNoValueForCopy;
  Asn1Value* created = value_->makeInner(&type_);
  if (!created) return kNoValueForCopy;
  // If this copy fails, the previous value is already gone.
  return created->copyFrom(value);
}

int32_t TypeAndValue::getValue(Asn1Value* value) {
  if (list_.components.size() < 2 || !value_) return kNotFound;
  return value->copyFrom(value_);
}

Asn1Value* TypeAndValue::value() const {
  Asn1Value* v = value_ ? value_->inner() : nullptr;
  // Steps down once only: a choice inside the chosen alternative is returned itself.
  if (v && v->isChoice()) v = static_cast<Asn1Holder*>(v)->inner();
  return v;
}

}  // namespace velt
