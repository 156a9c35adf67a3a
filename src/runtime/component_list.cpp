#include "runtime/component_list.h"

#include "runtime/asn1_value.h"

namespace velt {

void setOptionalRange(ComponentList& list, size_t from, size_t to, bool present) {
  const size_t end = to < list.components.size() ? to : list.components.size();
  for (size_t i = from; i < end; ++i) list.components[i]->setOptional(present);
}

void setContextTagRange(ComponentList& list, size_t from, size_t to, int firstTag,
                        bool isExplicit) {
  for (size_t i = from; i < to && i < list.components.size(); ++i)
    list.components[i]->setContextTag(firstTag + static_cast<int>(i - from), isExplicit);
}

}  // namespace velt
