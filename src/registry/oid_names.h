// Display names of well-known object identifiers, keyed by dotted text
// ("2.5.29.15"). This is the naming table of the inspection layer and the
// tool; it is separate from the fixed numbered registry (oid_registry.h),
// whose ids and texts are part of the exported interface and never change,
// and it names what that registry lacks: modern algorithms and curves, name
// attribute types, key purposes, access methods, policy qualifiers and
// policies, extensions, qualified certificate statements and otherName
// types.
#pragma once

#include <cstddef>
#include <string_view>

namespace velt {

// What an identifier names. A name is unique within its kind; the same word
// may name identifiers of two kinds (the key purpose timeStamping and the
// access method timeStamping).
enum class OidKind {
  kAlgorithm,        // signature, public key, hash, mask generation, key encapsulation
  kCurve,            // named elliptic curves
  kAttributeType,    // attribute types of names
  kKeyPurpose,       // extended key usages
  kAccessMethod,     // authority and subject information access methods
  kPolicyQualifier,  // certificate policy qualifiers
  kPolicy,           // certificate policies
  kExtension,        // certificate and revocation list extensions
  kStatement,        // qualified certificate statements, their types and semantics
  kOtherName,        // otherName types of general names
};

struct OidNameEntry {
  const char* dotted;
  OidKind kind;
  const char* name;
  // Attribute types only: the short name used in RFC 4514 texts and on
  // display ("CN", "O", "street"); the long name where the type has no
  // shorter one. Null for every other kind.
  const char* shortName;
};

// The name of the identifier with this dotted text ("2.5.29.15" gives
// "keyUsage"), or nullptr when the table has none. Exact text only: no
// leading zeros, spaces or dashes are accepted.
const char* oidName(std::string_view dotted);

// The short name of an attribute type ("2.5.4.3" gives "CN"), or nullptr
// when the identifier is no attribute type of the table.
const char* attributeShortName(std::string_view dotted);

// The whole table, in the order it is written.
const OidNameEntry* oidNameTable();
size_t oidNameTableSize();

}  // namespace velt
