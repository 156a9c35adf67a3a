// The subject directory attributes extension (RFC 5280, section 4.2.1.8):
// directory attributes of the subject, such as its date of birth or its
// citizenship.
#pragma once

#include "primitives/asn1_object_id.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_sequence.h"
#include "types/x509/extension_support.h"

namespace velt {

// values SET OF AttributeValue. Each value is kept as the element it is
// (not made through the attribute factory): the inspection gives a string's
// text and any other value's type and octets.
class DirectoryAttributeValues : public ListOf<UninterpretedValue, Asn1SetOf> {};

// Attribute ::= SEQUENCE {
//   type   AttributeType,
//   values SET OF AttributeValue }
class DirectoryAttribute : public Asn1Sequence {
 public:
  DirectoryAttribute();
  Asn1ObjectId type;
  DirectoryAttributeValues values;
};

template <>
struct ComponentTable<DirectoryAttribute> {
  static constexpr auto kRows = std::make_tuple(Row<&DirectoryAttribute::type>{"type"},
                                                Row<&DirectoryAttribute::values>{"values"});
};

// SubjectDirectoryAttributes ::= SEQUENCE SIZE (1..MAX) OF Attribute
class SubjectDirectoryAttributes : public NonEmptyListOf<DirectoryAttribute> {};

}  // namespace velt
