// Values of the decoded tree as model values: identifiers as dotted text,
// string types as UTF-8 with their type names, integers as hex and signed
// decimal, times as exact UTC instants, names attribute by attribute with
// their RFC 4514 text. Every conversion reads the content octets the tree
// holds; none depends on the process code page (the tree's own renderings
// are in the GB code page and are not used here).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "velt/inspect/model.h"
#include "runtime/element_spans.h"

namespace velt {
class Asn1Value;
class Asn1ObjectId;
class Asn1Integer;
class Asn1Time;
class Time;
class Name;
}  // namespace velt

namespace velt::inspect {

// Lower-case hex without separators.
std::string hexText(const uint8_t* octets, size_t n);
std::string hexText(const Bytes& octets);

// The dotted text (Asn1ObjectId::dottedText) with its name from the core's
// name table ("" when none).
NamedOid namedOid(const Asn1ObjectId& oid);

// The ASN.1 name of a universal string type's tag ("UTF8String",
// "PrintableString", ...), or nullptr when the tag is no string type.
const char* stringTypeName(int32_t universalTag);
// A string type's content octets as UTF-8: UTF8String as it stands with
// ill-formed octets replaced by U+FFFD; BMPString as UTF-16BE;
// UniversalString as UTF-32BE; TeletexString as Latin-1; the others as
// ASCII (octets above 0x7F become U+FFFD). universalTag must be a string
// type's (stringTypeName not nullptr).
std::string stringToUtf8(int32_t universalTag, const uint8_t* octets, size_t n);

// The name of an element's type as the model gives it for a value of no
// string type: the universal type's name ("INTEGER", "SEQUENCE", ...) or
// "[class number]" ("[0]" for context class, "[APPLICATION 1]",
// "[PRIVATE 2]", "[UNIVERSAL 99]").
std::string elementTypeName(uint8_t identifierClass, int32_t tagNumber);

// An INTEGER's content octets: hex as they stand, decimal of their two's
// complement value, any size. Empty contents read as 0 (hex "").
Integer integerOf(const uint8_t* octets, size_t n);
Integer integerOf(const Asn1Integer& value);

// The time text of a UTCTime or GeneralizedTime content as an exact UTC
// instant. UTCTime years 50 to 99 are 19xx, 00 to 49 20xx; seconds may be
// left out; the zone is "Z" or an offset +hhmm / -hhmm. GeneralizedTime
// keeps the digits of its fraction. False when the text is none of these
// forms or a field is out of range (month 13, hour 24, ...).
[[nodiscard]] bool timeOf(const uint8_t* text, size_t n, bool generalized, Time& out);
// A UTCTime or GeneralizedTime value, its form told by its class (an
// implicitly tagged time holds a context tag in place of its own).
[[nodiscard]] bool timeOf(const Asn1Time& value, Time& out);
// Time ::= CHOICE { utcTime, generalTime } through its chosen alternative.
[[nodiscard]] bool timeOf(const velt::Time& value, Time& out);
// "YYYY-MM-DDTHH:MM:SSZ", with ".fraction" before the Z when encoded.
std::string timeText(const Time& time);
// The same text written at out, which has room for
// timeTextRoom(time.fraction.size()) characters, with no string made; its
// length.
constexpr size_t timeTextRoom(size_t fractionLength) { return 64 + fractionLength; }
size_t writeTimeText(int64_t unixSeconds, std::string_view fraction, char* out);
// Whether the instant lies in the years 0000 to 9999, which the contract's
// times hold; the contract writes any other as null.
bool timeInContract(const Time& time);
// The same for an SCT's timestamp, in milliseconds since 1970.
bool millisecondsInContract(uint64_t milliseconds);

// The octets value was decoded from, as they stood in the input (header
// and contents, non-minimal lengths and other BER forms kept; an explicit
// wrapper's header left out), as the thread's active ElementSpanScope
// noted them. Empty when the value was not decoded inside the active
// scope. Nothing is re-encoded.
Bytes inputOctetsOf(const Asn1Value& value);
// Where those octets lie in the input (empty as inputOctetsOf is).
ElementSpan inputSpanOf(const Asn1Value& value);

// One attribute value: its type and UTF-8 text when it is a string type
// (through a CHOICE's chosen alternative), else the element's type name and
// no text; der is the range its octets as they stood in the input take
// within the octets that begin at within (the enclosing name's).
void attributeValueOf(const Asn1Value& value, const uint8_t* within, Attribute& out);

// Every attribute of every RDN in encoding order with short names, types,
// texts and input octets, the RFC 4514 text (last RDN first; escapes as RFC
// 4514 says; "#" and the hex of the input octets for values of no string
// type; multi-valued RDNs joined by "+"), and the whole name's input octets
// (inputOctetsOf).
void nameOf(const velt::Name& name, Name& out);
// The RFC 4514 text of a name's RDNs, as nameOf gives it.
std::string rfc4514Text(const Name& name);

}  // namespace velt::inspect
