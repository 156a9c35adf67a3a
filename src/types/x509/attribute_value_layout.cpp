// The in-place read of a name attribute's value of a type other than
// DirectoryString (see walkOtherAttributeValue in name.h). Rare in
// certificates: out of line, apart from the common road.
#include "primitives/asn1_string.h"
#include "runtime/layout_walk.h"
#include "types/x509/attribute_value_factory.h"
#include "types/x509/certificate.h"
#include "types/x509/name.h"

namespace velt {

bool walkOtherAttributeValue(LayoutWalk& walk, OctetSpan contents, OctetSpan type,
                             int32_t typeNote, int32_t depth) {
  Asn1Cursor rest(contents.data, contents.size);
  // The value sits two levels below the pair (see walkTypeAndValue).
  const int32_t valueDepth = depth + 2;
  switch (attributeValueKind(type.data, type.size, typeNote)) {
    case AttributeValueKind::kUtf8String: {
      // A universal primitive string: its tag number in any identifier
      // form, contents unchecked, as the tree's header check takes it.
      WalkElement value;
      if (!layout::readElement(walk, rest, &value)) return false;
      if (value.identifier != kTagUtf8String) return walk.refuse(WalkRefusal::kMalformed);
      break;
    }
    case AttributeValueKind::kPublicKeyInfo: {
      RecordsNothing nothing;
      if (!walkElement<SubjectPublicKeyInfo>(walk, rest, nothing, valueDepth)) return false;
      break;
    }
    case AttributeValueKind::kStructure:
      return walk.refuse(WalkRefusal::kOpenType);
    case AttributeValueKind::kDirectoryString:
      // Not asked: the caller walks those values itself.
      return walk.refuse(WalkRefusal::kOpenType);
  }
  return rest.empty() || walk.refuse(WalkRefusal::kMalformed);
}

}  // namespace velt
