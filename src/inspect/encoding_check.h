// The check of a decoded tree's encoding against DER: after a decode has
// succeeded, the tree is walked over the octets it was read from, each
// element found where the decode took it (the components of a composite lie
// one after the other in its contents, a holder's inner value in the
// holder's element), and its header and contents are checked by the rules
// of DER (minimal lengths and identifiers, primitive forms, BOOLEAN,
// INTEGER, BIT STRING, OBJECT IDENTIFIER, the string types' characters, the
// time forms, the order of a SET OF) and of the certificate syntax
// (inspect/syntax_rules.h). Every header is read through the one cursor;
// the walk follows the tree, it parses no grammar of its own. The decode
// itself is left as it is, so the exported functions, which never walk,
// decode and cost as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "inspect/deviations.h"

namespace velt {
class Asn1Value;
}

namespace velt::inspect {

// A component path in pieces, made text only when a deviation needs it:
// head, then "[element]" when element is not negative, then "." and tail
// when tail is not empty ({"tbsCertificate.extensions", 2, "extnValue"}).
struct RootPath {
  std::string_view head;
  int64_t element = -1;
  std::string_view tail;
  // An element of a list inside the value, checked as the list's decode
  // hands it over: the list's component name ("" for the value itself) and
  // the element's index.
  std::string_view list;
  int64_t listElement = -1;
};
std::string pathText(const RootPath& path);

// Where a decoded tree's octets lie: the input its decode read, the offset
// of that input in the certificate (an extension's value is decoded from a
// copy of its extnValue's contents), and the component path of its root.
struct EncodingOrigin {
  const uint8_t* data = nullptr;
  size_t size = 0;
  int64_t offset = 0;
  RootPath path;
};

// What the certificate syntax rules find out on the way that the inspection
// uses after the walk.
struct WalkFindings {
  // The offset in the certificate of each extension's extnValue contents,
  // in the order of the extensions.
  std::vector<int64_t> extensionValueOffsets;
  // The offset in the certificate of each Extension element, in order (32
  // bits, as Extension::offset).
  std::vector<int32_t> extensionOffsets;
};

// Walks root, decoded from origin's octets, and adds every departure from
// DER and from the syntax to log. findings may be null.
void checkEncoding(const Asn1Value& root, const EncodingOrigin& origin, DeviationLog& log,
                   WalkFindings* findings);

// Whether the path starts with the signed wrapper's first component, which
// a certificate names tbsCertificate (a revocation list tbsCertList); if so
// it is renamed in place.
void nameToBeSigned(std::string& path, std::string_view name = "tbsCertificate");

}  // namespace velt::inspect
