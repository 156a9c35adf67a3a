// Building blocks of extension values for the tests of the extension types,
// their inspection and their JSON: general names of every kind and a small
// name, built from parts so that lengths are computed.
#pragma once

#include <string>

#include "der.h"

namespace velt {
namespace test {
namespace ext {

using der::Bytes;

// Name: CN=<text> as a UTF8String.
inline Bytes nameCn(const std::string& text) {
  return der::seq({der::set({der::seq({der::oid("2.5.4.3"), der::tlv(0x0C, der::bytes(text))})})});
}

// GeneralName alternatives (implicit tags; directoryName wraps the Name).
inline Bytes otherName(const char* typeId, const Bytes& value) {
  return der::tlv(0xA0, der::cat({der::oid(typeId), der::explicitTag(0, value)}));
}
inline Bytes rfc822(const std::string& text) { return der::tlv(0x81, der::bytes(text)); }
inline Bytes dns(const std::string& text) { return der::tlv(0x82, der::bytes(text)); }
inline Bytes directory(const Bytes& name) { return der::tlv(0xA4, name); }
inline Bytes uri(const std::string& text) { return der::tlv(0x86, der::bytes(text)); }
inline Bytes ip(const char* hexOctets) { return der::tlv(0x87, der::hex(hexOctets)); }
inline Bytes registeredId(const char* dotted) { return der::tlv(0x88, der::oidContents(dotted)); }
// ediPartyName { nameAssigner [0] (when not empty), partyName [1] }, each a
// UTF8String wrapped by its tag.
inline Bytes ediParty(const std::string& assigner, const std::string& party) {
  Bytes inner;
  if (!assigner.empty()) der::append(inner, der::explicitTag(0, der::tlv(0x0C, der::bytes(assigner))));
  der::append(inner, der::explicitTag(1, der::tlv(0x0C, der::bytes(party))));
  return der::tlv(0xA5, inner);
}
// x400Address: ORAddress { built-in-standard-attributes { country-name
// printable <country>, organization-name [3] <organization> } }, with the
// [3] tag in place of the SEQUENCE's.
inline Bytes x400(const std::string& country, const std::string& organization) {
  const Bytes standard = der::seq({der::tlv(0x13, der::bytes(country)),
                                   der::tlv(0x83, der::bytes(organization))});
  return der::tlv(0xA3, standard);
}

// GeneralNames around the given names.
inline Bytes names(std::initializer_list<Bytes> parts) { return der::seq(parts); }

}  // namespace ext
}  // namespace test
}  // namespace velt
