// The attribute value factory: which type an attribute's value decodes into,
// chosen by the dashed text of the attribute's identifier.
#pragma once

#include <memory>

#include "primitives/asn1_object_id.h"
#include "runtime/asn1_value.h"

namespace velt {

std::unique_ptr<Asn1Value> newAttributeValue(const char* dashedType);
// The same for a decoded identifier, compared without formatting its text
// where its encoding allows (primitives/object_id_key.h).
std::unique_ptr<Asn1Value> newAttributeValue(const Asn1ObjectId& type);
// Whether the factory gives a DirectoryString (or its emailAddress variant)
// for an identifier with these content octets, non-empty and in the shortest
// form: every type but the certificate request's controls and infos.
bool attributeTakesDirectoryString(const uint8_t* octets, int32_t n);

}  // namespace velt
