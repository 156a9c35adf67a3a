// The walk of a name attribute's value of a type other than
// DirectoryString (see walkOtherAttributeValue in name.h). Rare in
// certificates: out of line, apart from the common road.
#include "runtime/layout_walk.h"
#include "types/x509/attribute_value_factory.h"
#include "types/x509/name.h"

namespace velt {

bool walkOtherAttributeValue(LayoutWalk& walk, OctetSpan contents, OctetSpan type,
                             int32_t typeNote, int32_t depth) {
  Asn1Cursor rest(contents.data, contents.size);
  // The value sits two levels below the pair (see walkTypeAndValue).
  if (!walkAttributeValue(walk, rest, type, typeNote, depth + 2)) return false;
  return rest.empty() || walk.refuse(WalkRefusal::kMalformed);
}

}  // namespace velt
