// An identifier's dotted text and its entry in the naming table
// (registry/oid_names.h), found from its content octets: the identifiers a
// certificate is made of (algorithms, attribute types, extensions, key
// purposes) are the table's, and for those the text is the table's own,
// with no arcs to format and no text to hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "registry/oid_names.h"

namespace velt {
class Asn1ObjectId;
}

namespace velt::inspect {

// The dotted text of an identifier's content octets, and the naming
// table's entry for that text (the first row with it, as oidName reads
// it), or nullptr when the table has none. The same as
// Asn1ObjectId::dottedText followed by a lookup of the text, in fewer
// steps.
struct OidText {
  std::string dotted;
  const OidNameEntry* entry = nullptr;
};
OidText oidTextOf(const uint8_t* octets, size_t n);
OidText oidTextOf(const Asn1ObjectId& oid);

// The entry's name; "" without one.
inline const char* nameOf(const OidText& text) {
  return text.entry && text.entry->name ? text.entry->name : "";
}

}  // namespace velt::inspect
