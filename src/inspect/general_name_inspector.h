// GeneralName of the decoded tree into the model: every kind, with
// iPAddress as text (IPv4 dotted, IPv6 as RFC 5952 writes it; in name
// constraints address and prefix), otherName's type and inner encoding, the
// x400Address's components by name and the directoryName as a Name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "velt/inspect/model.h"

namespace velt {
class Asn1String;
class Asn1Value;
class GeneralName;
class GeneralNames;
}  // namespace velt

namespace velt::inspect {

// How an iPAddress is read: a single address (4 or 16 octets), or, in name
// constraints, an address and its mask (8 or 32 octets).
enum class IpForm { kAddress, kSubnet };

// Where a value did not convert: the code, the component path inside the
// value ("iPAddress", "[2].fullName[0]"; "" for the value itself) and, when
// the decode found it, the failing element's offset in the value's octets.
struct ValueEncodingCheck;
struct ConversionError {
  int32_t code = 0;
  std::string where;
  int64_t offset = -1;  // -1: the check came after the decode
  // The decode's reason word and message (inspector.h, decodeErrorOf); ""
  // for a check after the decode.
  std::string reason = std::string();
  std::string message = std::string();
  // The check of each decoded value's encoding (extension_inspector.h) when
  // the caller asked for one: every reader hands its error on, so the check
  // travels with it to where the value is decoded. A failure set later
  // drops it, as the value is then not read.
  const ValueEncodingCheck* check = nullptr;
};

// Fills out from a decoded name. False (with error set) when the name holds
// a value the model cannot give: an iPAddress of another length, a string
// of no string type.
[[nodiscard]] bool generalNameOf(velt::GeneralName& name, IpForm form, GeneralName& out,
                                 ConversionError& error);
// Every name of a list, in order; error.where gets the element's index
// ("[2].iPAddress").
[[nodiscard]] bool generalNamesOf(velt::GeneralNames& names, GeneralNames& out,
                                  ConversionError& error);

// The value of an otherName of a type the inspection reads, as text after
// the type's name: "UPN::user@example.com", "XmppAddr::...", "SRVName::...",
// "HardwareModuleName::<hwType>, <hwSerialNum in colon hex>". False for
// any other type, and for a value not of its type's syntax.
[[nodiscard]] bool otherNameText(const GeneralName& name, std::string& out);

// The universal tag of a string value's type, read from its class (an
// implicitly tagged string holds its context tag); 0 for none.
int32_t stringTypeTag(const Asn1String& value);
// The UTF-8 text of a string value, or of the string a CHOICE (or an open
// type) holds; false when it holds no string.
[[nodiscard]] bool stringText(const Asn1Value* value, std::string& out);

// "192.0.2.1" for 4 octets, RFC 5952 text for 16 ("2001:db8::1",
// "::ffff:192.0.2.1"); "" for any other length.
std::string ipAddressText(const uint8_t* octets, size_t n);
// Name constraints: address and mask, 8 or 32 octets, as "10.0.0.0/8" or
// "2001:db8::/32"; a mask whose ones do not run from the top is written as
// an address ("10.0.0.0/255.0.255.0"). "" for any other length.
std::string ipSubnetText(const uint8_t* octets, size_t n);

}  // namespace velt::inspect
