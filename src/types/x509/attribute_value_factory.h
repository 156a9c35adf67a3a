// The attribute value factory: which type an attribute's value decodes into,
// chosen by the dashed text of the attribute's identifier.
#pragma once

#include <memory>

#include "runtime/asn1_value.h"

namespace velt {

std::unique_ptr<Asn1Value> newAttributeValue(const char* dashedType);

}  // namespace velt
