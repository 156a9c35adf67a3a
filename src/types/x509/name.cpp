#include "types/x509/name.h"

#include <cstring>
#include <vector>

#include "primitives/asn1_bit_string.h"
#include "primitives/codepage_convert.h"
#include "runtime/decode_diagnostics.h"
#include "runtime/decode_profile.h"
#include "types/x509/attribute_value_factory.h"

namespace velt {

namespace {

// The room is sized for the string base, so a string class that gained a field would overrun it;
// this stops the build instead.
static_assert(sizeof(Asn1TeletexString) == sizeof(Asn1String) &&
                  sizeof(Asn1PrintableString) == sizeof(Asn1String) &&
                  sizeof(Asn1UniversalString) == sizeof(Asn1String) &&
                  sizeof(Asn1UTF8String) == sizeof(Asn1String) &&
                  sizeof(Asn1BMPString) == sizeof(Asn1String) &&
                  sizeof(Asn1IA5String) == sizeof(Asn1String),
              "every alternative fits the room of one");

// Constructs in storage the caller owns, so the result must be ended by a destructor call and
// never by delete.
template <typename T>
Asn1String* makeIn(void* room) {
  return new (room) T();
}

struct DirectoryAlternative {
  int32_t tagNumber;
  const char* name;
  Asn1String* (*make)(void* room);
};

// In the order of the CHOICE.
const DirectoryAlternative kDirectoryAlternatives[] = {
    {kTagTeletexString, "teletexString", makeIn<Asn1TeletexString>},
    {kTagPrintableString, "printableString", makeIn<Asn1PrintableString>},
    {kTagUniversalString, "universalString", makeIn<Asn1UniversalString>},
    {kTagUtf8String, "utf8String", makeIn<Asn1UTF8String>},
    {kTagBmpString, "bmpString", makeIn<Asn1BMPString>},
    {kTagIa5String, "ia5String", makeIn<Asn1IA5String>},
};
// Kept by hand: it bounds the search below and must change with the table.
constexpr int kDirectoryAlternativeCount = 6;

int directoryAlternativeIndex(int32_t tagNumber) {
  for (int i = 0; i < kDirectoryAlternativeCount; ++i)
    if (kDirectoryAlternatives[i].tagNumber == tagNumber) return i;
  return -1;
}

}  // namespace

DirectoryString::DirectoryString() { choose(kTagPrintableString); }

// The alternative lives in room_, so only its destructor runs; there is no memory to free.
DirectoryString::~DirectoryString() {
  if (inner_) inner_->~Asn1Value();
}

Asn1String* DirectoryString::choose(int32_t tagNumber) {
  // Looked up before anything is destroyed, so an unknown tag leaves the present alternative
  // intact.
  const int i = directoryAlternativeIndex(tagNumber);
  if (i < 0) return nullptr;
  if (inner_) {
    inner_->~Asn1Value();
    // Cleared so that a throwing constructor cannot leave the destructor a dead object to destroy
    // again.
    inner_ = nullptr;
  }
  Asn1String* made = kDirectoryAlternatives[i].make(room_);
  setInner(made);
  return made;
}

// The index is not stored but found again from the tag number of the chosen alternative.
int DirectoryString::chosenIndex() const {
  return inner_ ? directoryAlternativeIndex(inner_->tagNumber()) : -1;
}

const char* DirectoryString::render(ByteString& text, int indent) {
  const int i = chosenIndex();
  if (i < 0) return text.c_str();
  return renderAlternative(text, indent, kDirectoryAlternatives[i].name);
}

int32_t DirectoryString::decodeContents(DecodeContext& dc, Asn1Value* /*context*/) {
  // The element's tag picks the one alternative that can take it; each is
  // a universal primitive string.
  int32_t number = 0;
  uint8_t classAndForm = 0;
  if (!peekElementTag(&number, &classAndForm)) return kMalformed;
  if (classAndForm != 0) return refuse(dc, DecodeReason::kUnexpectedTag);
  Asn1String* alternative = choose(number);
  if (!alternative) return refuse(dc, DecodeReason::kUnexpectedTag);
  return decodeAlternative(dc, alternative);
}

bool DirectoryString::rulesOutAlternatives(uint8_t identifier) const {
  // Every alternative is a universal primitive string; a long-form
  // identifier may still carry a small number.
  if ((identifier & 0x1F) == 0x1F) return (identifier & 0xE0) != 0;
  // In the short form 0x13 may still match, while 0x33, the same tag constructed, is ruled out.
  return !takesIdentifier(identifier);
}

const char* DirectoryString::chosenName() const {
  const int i = chosenIndex();
  return i < 0 ? nullptr : kDirectoryAlternatives[i].name;
}

// The downcast here and in the accessors below rests on the table pairing each tag number with one
// class.
Asn1TeletexString* DirectoryString::teletexString() const {
  return static_cast<Asn1TeletexString*>(chosenWithTag(kTagTeletexString));
}
Asn1PrintableString* DirectoryString::printableString() const {
  return static_cast<Asn1PrintableString*>(chosenWithTag(kTagPrintableString));
}
Asn1UniversalString* DirectoryString::universalString() const {
  return static_cast<Asn1UniversalString*>(chosenWithTag(kTagUniversalString));
}
Asn1UTF8String* DirectoryString::utf8String() const {
  return static_cast<Asn1UTF8String*>(chosenWithTag(kTagUtf8String));
}
Asn1BMPString* DirectoryString::bmpString() const {
  return static_cast<Asn1BMPString*>(chosenWithTag(kTagBmpString));
}
Asn1IA5String* DirectoryString::ia5String() const {
  return static_cast<Asn1IA5String*>(chosenWithTag(kTagIa5String));
}

int32_t renderDirectoryStringOctets(uint8_t identifier, const uint8_t* octets, int32_t n,
                                    uint8_t* buffer) {
  if (n < 0) n = 0;
  if (identifier == 0x0C) return utf8ToLocal(octets, n, buffer);
  if (identifier == 0x1E) return convertFromWide(octets, n, buffer, true, kCodePageActive);
  // The guard keeps memcpy from being called with a null pointer when there are no octets.
  if (n > 0) std::memcpy(buffer, octets, static_cast<size_t>(n));
  buffer[n] = 0;
  return n;
}

// The base constructor has already chosen printableString; this replaces it.
EmailAddressString::EmailAddressString() { choose(kTagIa5String); }

std::unique_ptr<Asn1Value> AttributeValue::newValue(Asn1Value* context) {
  if (!context) return nullptr;
  return newAttributeValue(*static_cast<Asn1ObjectId*>(context));
}

std::unique_ptr<Asn1Value> AttributeValue::newFullProfileValue(Asn1Value* context) {
  std::unique_ptr<Asn1Value> value = newValue(context);
  // The full profile reads a value of any type, its class and tag kept,
  // where the attribute's own type certainly does not take it (a
  // NumericString or a SEQUENCE where a DirectoryString is expected).
  if (remaining() > 0 && value && valueRulesOut(*value, readCursor()[0]))
    value = std::make_unique<Asn1AnyValue>();
  return value;
}

AttributeTypeAndValue::AttributeTypeAndValue() {
  attachTable(*this, &valueHolderMember);
}

// n counts down over matching attributes across all the relative names: with n = 1 the first match
// is skipped and the second returned.
int32_t RDNSequence::findAttribute(const char* dashedType, ByteString& text, uint8_t* tag,
                                   int n) const {
  for (size_t r = 0; r < count(); ++r) {
    const RelativeDistinguishedName* rdn = at(r);
    for (size_t a = 0; a < rdn->count(); ++a) {
      const AttributeTypeAndValue* atv = rdn->at(a);
      if (!atv->type().equalsText(dashedType)) continue;
      if (n > 0) {
        --n;
        continue;
      }
      Asn1Value* value = atv->value();
      // A match without a value ends the search; later matches are not tried.
      if (!value) return kNotFound;
      if (tag) {
        *tag = static_cast<uint8_t>(value->tagNumber() & 0xFF);
        // The content octets exactly: a composite value writes its contents.
        value->computeLength();
        // Read only after computeLength, since it sizes the buffer that the contents are written
        // into.
        const int32_t length = value->contentLength();
        std::vector<uint8_t> contents(static_cast<size_t>(length > 0 ? length : 0));
        value->encodeContentsAt(contents.data());
        text.clear();
        text.append(contents.data(), contents.size());
        return 0;
      }
      text.clear();
      value->render(text, 0);
      return 0;
    }
  }
  return kNotFound;
}

Name::Name() {
  declareTable(*this);
  // The sole alternative is a member, so it is chosen from the start.
  setInner(&rdnSequence);
}

}  // namespace velt
