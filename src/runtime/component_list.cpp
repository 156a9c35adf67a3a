#include "runtime/component_list.h"

#include "runtime/asn1_value.h"

namespace velt {

void addComponents(ComponentList& list, std::initializer_list<Asn1Value*> values) {
  for (Asn1Value* v : values) list.components.push_back(v);
}

void addNames(ComponentList& list, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (name && name[0] != '\0' && name[1] == '_') name += 2;
    list.names.push_back(name);
  }
}

void setOptionalRange(ComponentList& list, size_t from, size_t to, bool present) {
  for (size_t i = from; i < to && i < list.components.size(); ++i)
    list.components[i]->setOptional(present);
}

void setContextTagRange(ComponentList& list, size_t from, size_t to, int firstTag,
                        bool isExplicit) {
  for (size_t i = from; i < to && i < list.components.size(); ++i)
    list.components[i]->setContextTag(firstTag + static_cast<int>(i - from), isExplicit);
}

}  // namespace velt
