/*
 * Turns a decoded GeneralName into the inspection model, one value or a whole list at a time, and
 * renders some otherName values as text. generalNameOf picks a branch by the chosen alternative's
 * tag number, and each branch fills the model through the helpers for addresses, strings and X.400
 * components. Failures come back as false with a code and a component path, which generalNamesOf
 * extends with the element's index. otherNameText is a separate, later step: it works from a model
 * name already filled here and decodes the kept octets again by the dotted type text. No state is
 * kept between calls.
 */
#include "inspect/general_name_inspector.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string_view>

#include "inspect/value_text.h"
#include "primitives/asn1_integer.h"
#include "primitives/asn1_string.h"
#include "types/x400/extension_values.h"
#include "types/x400/or_address.h"
#include "types/x509/alt_names.h"
#include "types/x509/extension_support.h"
#include "types/x509/general_name.h"
#include "types/x509/other_names.h"

namespace velt::inspect {
namespace {

// The context tag numbers of GeneralName's alternatives.
enum GeneralNameTag : int32_t {
  kOtherNameTag = 0,
  kRfc822NameTag = 1,
  kDnsNameTag = 2,
  kX400AddressTag = 3,
  kDirectoryNameTag = 4,
  kEdiPartyNameTag = 5,
  kUriTag = 6,
  kIpAddressTag = 7,
  kRegisteredIdTag = 8,
};

std::string ipv4Text(const uint8_t* a) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", a[0], a[1], a[2], a[3]);
  return text;
}

// RFC 5952: groups in lower-case hex without leading zeros; the longest run
// of two or more zero groups (the first of equal runs) written "::"; an
// IPv4-mapped address with its last 32 bits dotted.
std::string ipv6Text(const uint8_t* a) {
  uint32_t groups[8];
  for (int i = 0; i < 8; ++i) groups[i] = (a[2 * i] << 8) | a[2 * i + 1];
  // Mapped means groups 0 to 4 are zero and group 5 is ffff. This test comes before the zero-run
  // search, which would otherwise write the last 32 bits as two hex groups.
  bool mapped = groups[5] == 0xFFFF;
  for (int i = 0; i < 5; ++i) mapped = mapped && groups[i] == 0;
  if (mapped) return "::ffff:" + ipv4Text(a + 12);
  int bestStart = -1;
  int bestLength = 1;  // a single zero group is not shortened
  // Finds the longest run of zero groups. For 2001:db8:0:0:1:0:0:1 the runs start at 2 and 5, both
  // of length 2, and the first is kept.
  for (int i = 0; i < 8;) {
    if (groups[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && groups[j] == 0) ++j;
    // Strictly greater, so a later run of equal length does not replace the first.
    if (j - i > bestLength) {
      bestStart = i;
      bestLength = j - i;
    }
    // Resumes after the run, so each zero group is counted in one run.
    i = j;
  }
  std::string out;
  char group[8];
  for (int i = 0; i < 8; ++i) {
    // With no run to shorten bestStart stays -1 and this never matches. Otherwise the skip is one
    // short of the run, because the loop's own increment adds the last step.
    if (i == bestStart) {
      out += "::";
      i += bestLength - 1;
      continue;
    }
    // No separator at the start or directly after "::". 2001:db8::1 thus gets its colon between
    // the first two groups but none before the 1.
    if (!out.empty() && out.back() != ':') out += ':';
    std::snprintf(group, sizeof group, "%x", static_cast<unsigned>(groups[i]));
    out += group;
  }
  return out;
}

// The prefix length of a mask whose ones run from the top bit without a
// gap, or -1.
int prefixLength(const uint8_t* mask, size_t n) {
  // Counts whole FF octets, then the leading ones of the first other octet, then requires zeros to
  // the end. FF F0 00 00 gives 8 + 4 = 12; FF 00 FF 00 gives -1 because of its third octet.
  int length = 0;
  size_t i = 0;
  for (; i < n && mask[i] == 0xFF; ++i) length += 8;
  if (i == n) return length;
  uint8_t partial = mask[i];
  while (partial & 0x80) {
    ++length;
    partial = static_cast<uint8_t>(partial << 1);
  }
  // The leading ones have been shifted out, so a bit left here follows a gap: A0 leaves 40 after
  // one shift.
  if (partial != 0) return -1;
  for (++i; i < n; ++i)
    if (mask[i] != 0) return -1;
  return length;
}

// Reads the contents as IA5 whatever tag the value carries, since a general name's string has a
// context tag. The cast is unchecked, so the caller must pass a primitive value.
std::string ia5Text(const Asn1Value& value) {
  const auto& text = static_cast<const Asn1Primitive&>(value);
  return stringToUtf8(kTagIa5String, text.contents(), static_cast<size_t>(text.contentLength()));
}

// An integer leaf in decimal; one too long for its decimal in hex.
std::string integerText(const Asn1Integer& value) {
  const Integer integer = integerOf(value);
  return integer.decimal().value_or(integer.hex);
}

// Component names as the runtime keeps them ("organization_name") in the
// dashed form of the address grammar ("organization-name").
std::string componentName(std::string_view runtimeName) {
  std::string out(runtimeName);
  for (char& c : out)
    if (c == '_') c = '-';
  return out;
}

// The element name of the address's two lists of plain strings.
std::string elementName(const std::string& listName) {
  // Compares the dashed spelling, so names must have passed through componentName first. A name
  // not listed here is returned unchanged and is shared by all elements of its list.
  if (listName == "organizational-unit-names") return "organizational-unit-name";
  if (listName == "teletex-organizational-unit-names") return "teletex-organizational-unit-name";
  if (listName == "printable-address") return "printable-address-line";
  return listName;
}

// Every leaf of an address component in encoding order, named by the
// nearest component (an extension attribute by its type, a domain-defined
// attribute by its own type text): strings as text, integers in decimal,
// other primitives in hex.
void addressLeaves(Asn1Value& value, const std::string& name,
                   std::vector<GeneralName::Component>& out) {
  // A holder adds no name of its own: the value inside keeps the name passed down, and an empty
  // holder yields no leaf.
  if (value.isHolder()) {
    Asn1Value* inner = static_cast<Asn1Holder&>(value).inner();
    if (inner) addressLeaves(*inner, name, out);
    return;
  }
  if (auto* attribute = dynamic_cast<ExtensionAttribute*>(&value)) {
    // A type number without a known name becomes the leaf's name in decimal, so the attribute is
    // still listed.
    const char* typeName = extensionAttributeTypeName(attribute->type().toInt());
    const std::string attributeName =
        typeName ? componentName(typeName) : integerText(attribute->type());
    addressLeaves(attribute->value(), attributeName, out);
    return;
  }
  if (auto* list = dynamic_cast<Asn1SequenceOf*>(&value)) {
    const std::string each = elementName(name);
    for (size_t i = 0; i < list->count(); ++i) addressLeaves(*list->element(i), each, out);
    return;
  }
  if (auto* sequence = dynamic_cast<Asn1Sequence*>(&value)) {
    std::string typeText;
    std::string valueText;
    // BuiltInDomainDefinedAttribute, TeletexDomainDefinedAttribute:
    // SEQUENCE { type, value } of two strings.
    const bool domainDefined = (dynamic_cast<BuiltInDomainDefinedAttribute*>(sequence) ||
                                dynamic_cast<TeletexDomainDefinedAttribute*>(sequence)) &&
                               stringText(sequence->component(0), typeText) &&
                               stringText(sequence->component(1), valueText);
    if (domainDefined) {
      out.push_back({typeText, valueText});
      return;
    }
    const ComponentList& list = sequence->componentList();
    for (size_t i = 0; i < sequence->componentCount(); ++i) {
      Asn1Value* component = sequence->component(i);
      // Optional components left out of the encoding produce no leaf.
      if (!component || !component->isPresent()) continue;
      // A component beyond the end of the names list inherits the enclosing name.
      addressLeaves(*component, i < list.names.size() ? componentName(list.names[i]) : name, out);
    }
    return;
  }
  // Strings are tried first, then integers, and hex is the fallback for other primitives. A value
  // that is none of these adds nothing.
  std::string text;
  if (stringText(&value, text)) {
    out.push_back({name, text});
  } else if (auto* integer = dynamic_cast<Asn1Integer*>(&value)) {
    out.push_back({name, integerText(*integer)});
  } else if (auto* primitive = dynamic_cast<Asn1Primitive*>(&value)) {
    out.push_back({name, hexText(primitive->contents(),
                                 static_cast<size_t>(primitive->contentLength()))});
  }
}

void x400AddressOf(ORAddress& address, GeneralName& out) {
  // The walk starts with an empty name, and the names come from the components found inside each
  // part.
  for (size_t i = 0; i < address.componentCount(); ++i) {
    Asn1Value* part = address.component(i);
    if (part && part->isPresent()) addressLeaves(*part, "", out.x400Address().components);
  }
  // The address's own element: a SEQUENCE, where the general name carries
  // it under [3] in place of the SEQUENCE's tag. Its length and contents
  // are the input's; only the identifier octets are the SEQUENCE's.
  Bytes& der = out.x400Address().der;
  // inputOctetsOf gives the element as it was encoded, context tag included. With no octets there
  // is no identifier to rewrite, so der stays empty.
  der = inputOctetsOf(address);
  if (der.empty()) return;
  // A long-form identifier ends with the first octet after the first whose
  // top bit is clear; the decode has read it whole.
  size_t identifierSize = 1;
  // All five low bits set mark a long-form tag number. For BF 85 23 the loop stops at index 2, and
  // adding one gives an identifier of 3 octets; min keeps the later erase within the buffer.
  if ((der[0] & 0x1F) == 0x1F) {
    while (identifierSize < der.size() && (der[identifierSize] & 0x80)) ++identifierSize;
    identifierSize = std::min(identifierSize + 1, der.size());
  }
  // Leaves one identifier octet to overwrite with 30, the SEQUENCE tag. For a short form such as
  // A3 the erased range is empty. The length octets count only the contents, so they stay valid.
  der.erase(der.begin() + 1, der.begin() + static_cast<std::ptrdiff_t>(identifierSize));
  der[0] = 0x30;
}

}  // namespace

int32_t stringTypeTag(const Asn1String& value) {
  // The class says the type: an implicitly tagged string carries its
  // context tag in place of the universal one.
  if (dynamic_cast<const Asn1UTF8String*>(&value)) return kTagUtf8String;
  if (dynamic_cast<const Asn1PrintableString*>(&value)) return kTagPrintableString;
  if (dynamic_cast<const Asn1IA5String*>(&value)) return kTagIa5String;
  if (dynamic_cast<const Asn1BMPString*>(&value)) return kTagBmpString;
  if (dynamic_cast<const Asn1TeletexString*>(&value)) return kTagTeletexString;
  if (dynamic_cast<const Asn1NumericString*>(&value)) return kTagNumericString;
  if (dynamic_cast<const Asn1VisibleString*>(&value)) return kTagVisibleString;
  if (dynamic_cast<const Asn1UniversalString*>(&value)) return kTagUniversalString;
  return 0;
}

// Looks through any depth of nested holders. An empty holder ends the loop with null, which gives
// tag 0 and false; out is written only on success.
bool stringText(const Asn1Value* value, std::string& out) {
  while (value && value->isHolder()) value = static_cast<const Asn1Holder*>(value)->inner();
  const auto* text = dynamic_cast<const Asn1String*>(value);
  const int32_t tag = text ? stringTypeTag(*text) : 0;
  if (tag == 0) return false;
  out = stringToUtf8(tag, text->contents(), static_cast<size_t>(text->contentLength()));
  return true;
}

// The empty result for other lengths is what generalNameOf tests to report a malformed iPAddress.
std::string ipAddressText(const uint8_t* octets, size_t n) {
  if (n == 4) return ipv4Text(octets);
  if (n == 16) return ipv6Text(octets);
  return "";
}

std::string ipSubnetText(const uint8_t* octets, size_t n) {
  if (n != 8 && n != 32) return "";
  const size_t half = n / 2;
  const int prefix = prefixLength(octets + half, half);
  const std::string address = ipAddressText(octets, half);
  if (prefix < 0) return address + "/" + ipAddressText(octets + half, half);
  return address + "/" + std::to_string(prefix);
}

bool generalNameOf(velt::GeneralName& name, IpForm form, GeneralName& out,
                   ConversionError& error) {
  // Clears what an earlier conversion left. A later failure may still leave the kind and some
  // members set, so out is meaningful only when true is returned.
  out = GeneralName();
  Asn1Value* chosen = name.inner();
  if (!chosen) {
    error = {kMalformed, ""};
    return false;
  }
  // The tag number alone decides the static casts below, so each depends on the decoded tree
  // holding the class that belongs to that alternative.
  switch (chosen->tagNumber()) {
    case kOtherNameTag: {
      auto& other = static_cast<OtherName&>(*chosen);
      out.kind = GeneralName::Kind::kOtherName;
      // The dotted type goes into text, where otherNameText later looks it up; the inner value is
      // kept as its own encoded octets.
      out.text = other.typeId.dottedText();
      Asn1Value* inner = other.value.inner();
      if (inner) out.otherNameDer() = inputOctetsOf(*inner);
      return true;
    }
    case kRfc822NameTag:
      out.kind = GeneralName::Kind::kRfc822Name;
      out.text = ia5Text(*chosen);
      return true;
    case kDnsNameTag:
      out.kind = GeneralName::Kind::kDnsName;
      out.text = ia5Text(*chosen);
      return true;
    case kX400AddressTag:
      out.kind = GeneralName::Kind::kX400Address;
      x400AddressOf(static_cast<ORAddress&>(*chosen), out);
      return true;
    case kDirectoryNameTag:
      out.kind = GeneralName::Kind::kDirectoryName;
      nameOf(static_cast<const velt::Name&>(*chosen), out.directoryName());
      return true;
    case kEdiPartyNameTag: {
      auto& party = static_cast<EDIPartyName&>(*chosen);
      out.kind = GeneralName::Kind::kEdiPartyName;
      // nameAssigner is optional and stays unset when absent, while partyName must always be
      // readable as a string.
      if (party.nameAssigner.isPresent()) {
        std::string assigner;
        if (!stringText(&party.nameAssigner, assigner)) {
          error = {kUnexpectedTag, "ediPartyName.nameAssigner"};
          return false;
        }
        out.ediPartyName().nameAssigner = assigner;
      }
      if (!stringText(&party.partyName, out.ediPartyName().partyName)) {
        error = {kUnexpectedTag, "ediPartyName.partyName"};
        return false;
      }
      return true;
    }
    case kUriTag:
      out.kind = GeneralName::Kind::kUniformResourceIdentifier;
      out.text = ia5Text(*chosen);
      return true;
    case kIpAddressTag: {
      const auto& octets = static_cast<const Asn1Primitive&>(*chosen);
      const size_t n = static_cast<size_t>(octets.contentLength());
      out.kind = GeneralName::Kind::kIpAddress;
      // The form decides which lengths are accepted: 4 or 16 octets for an address, 8 or 32 for a
      // subnet.
      out.text = form == IpForm::kSubnet ? ipSubnetText(octets.contents(), n)
                                         : ipAddressText(octets.contents(), n);
      if (out.text.empty()) {
        // Neither length of the form: no address can be written.
        error = {kMalformed, "iPAddress"};
        return false;
      }
      return true;
    }
    case kRegisteredIdTag:
      out.kind = GeneralName::Kind::kRegisteredId;
      out.text = static_cast<const Asn1ObjectId&>(*chosen).dottedText();
      return true;
    default:
      error = {kUnexpectedTag, ""};
      return false;
  }
}

// Stops at the first name that fails; out then holds the names converted before it.
bool generalNamesOf(velt::GeneralNames& names, GeneralNames& out, ConversionError& error) {
  out.clear();
  out.reserve(names.count());
  for (size_t i = 0; i < names.count(); ++i) {
    GeneralName name;
    if (!generalNameOf(*names.at(i), IpForm::kAddress, name, error)) {
      // Puts the index before the path from generalNameOf: "iPAddress" at index 2 becomes
      // "[2].iPAddress", and an empty path becomes "[2]" without a dot.
      error.where = "[" + std::to_string(i) + "]" + (error.where.empty() ? "" : ".") + error.where;
      return false;
    }
    out.push_back(std::move(name));
  }
  return true;
}

namespace {

// The decode must succeed before the text is read, which the order of the && ensures. The tree's
// class selects the syntax the octets have to match.
bool stringOtherName(Asn1String& tree, const Bytes& der, std::string& out) {
  return decodeComplete(tree, der.data(), der.size()) == 0 && stringText(&tree, out);
}

bool upnText(const Bytes& der, std::string& out) {
  UserPrincipalName tree;
  return stringOtherName(tree, der, out);
}

bool xmppText(const Bytes& der, std::string& out) {
  XmppAddr tree;
  return stringOtherName(tree, der, out);
}

bool srvText(const Bytes& der, std::string& out) {
  SrvName tree;
  return stringOtherName(tree, der, out);
}

// Writes the type dotted, then the serial number's octets in colon hex, such as "1.2.3, 0a:1b". An
// empty serial number leaves nothing after the comma and space.
bool hardwareModuleText(const Bytes& der, std::string& out) {
  HardwareModuleName tree;
  if (decodeComplete(tree, der.data(), der.size()) != 0) return false;
  std::string serial;
  const uint8_t* p = tree.hwSerialNum.contents();
  for (int32_t i = 0; i < tree.hwSerialNum.contentLength(); ++i) {
    // Holds a colon, two hex digits and the terminator; the first octet is written without the
    // colon.
    char octet[4];
    std::snprintf(octet, sizeof octet, i ? ":%02x" : "%02x", p[i]);
    serial += octet;
  }
  out = tree.hwType.dottedText() + ", " + serial;
  return true;
}

// One row for each otherName type that can be shown as text. typeId is compared with the model's
// dotted text, name becomes the prefix before "::", and text decodes the inner octets.
constexpr struct {
  std::string_view typeId;
  const char* name;
  bool (*text)(const Bytes& der, std::string& out);
} kOtherNameTexts[] = {
    {"1.3.6.1.4.1.311.20.2.3", "UPN", upnText},
    {"1.3.6.1.5.5.7.8.4", "HardwareModuleName", hardwareModuleText},
    {"1.3.6.1.5.5.7.8.5", "XmppAddr", xmppText},
    {"1.3.6.1.5.5.7.8.7", "SRVName", srvText},
};

}  // namespace

bool otherNameText(const GeneralName& name, std::string& out) {
  if (name.kind != GeneralName::Kind::kOtherName) return false;
  for (const auto& row : kOtherNameTexts) {
    if (row.typeId != name.text) continue;
    std::string value;
    // Type identifiers in the table are distinct, so a value that fails its row's decoder ends the
    // search. The local string keeps out unchanged on failure.
    if (!row.text(name.der(), value)) return false;
    out = std::string(row.name) + "::" + value;
    return true;
  }
  return false;
}

}  // namespace velt::inspect
