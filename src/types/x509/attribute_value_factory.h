// The attribute value factory: which type an attribute's value decodes into,
// chosen by the dashed text of the attribute's identifier.
#pragma once

#include <cstdint>
#include <memory>

#include "primitives/asn1_object_id.h"
#include "runtime/asn1_cursor.h"
#include "runtime/asn1_value.h"
#include "runtime/octet_span.h"

namespace velt {

class LayoutWalk;

std::unique_ptr<Asn1Value> newAttributeValue(const char* dashedType);
// The same for a decoded identifier, compared without formatting its text
// where its encoding allows (primitives/object_id_key.h).
std::unique_ptr<Asn1Value> newAttributeValue(const Asn1ObjectId& type);
// Bit n set: some row of a type other than DirectoryString has an
// identifier of n content octets (n < 64), from the factory's table at
// compile time.
extern const uint64_t kAttributeOtherTypeLengths;
// attributeTakesDirectoryString for an identifier of such a length: the
// table's rows compared.
bool attributeTakesDirectoryStringByRows(const uint8_t* octets, int32_t n);

// Whether the factory gives a DirectoryString (or its emailAddress variant)
// for an identifier with these content octets, non-empty and in the shortest
// form: every type but the certificate request's controls and infos. Asked
// for every attribute the walk reads; an identifier of a length no other
// row has (every 2.5.4 type) is answered here without a call.
inline bool attributeTakesDirectoryString(const uint8_t* octets, int32_t n) {
  if (n < 64 && !(kAttributeOtherTypeLengths >> n & 1)) return true;
  return attributeTakesDirectoryStringByRows(octets, n);
}
// The same for valid identifier content octets not in the shortest form,
// of arcCount arcs: found by their text, as the factory finds a decoded
// identifier.
bool attributeTakesDirectoryString(const uint8_t* octets, int32_t n, int32_t arcCount);

// Walks one element of the type the factory gives for an identifier's
// content octets (valid; of arcCount arcs when not in the shortest form, 0
// when they are) at the cursor, depth levels below the root, as the tree
// decodes it: the same type, walked by its own table (runtime/layout_walk.h).
// Not for a type the factory gives a DirectoryString for, which is refused:
// the walk of a name reads and records those values itself.
[[nodiscard]] bool walkAttributeValue(LayoutWalk& walk, Asn1Cursor& rest, OctetSpan type,
                                      int32_t arcCount, int32_t depth);

}  // namespace velt
