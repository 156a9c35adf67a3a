#include "types/x509/name.h"

#include <cstring>
#include <vector>

#include "primitives/asn1_bit_string.h"
#include "primitives/codepage_convert.h"
#include "runtime/decode_profile.h"
#include "types/x509/attribute_value_factory.h"

namespace velt {

DirectoryString::DirectoryString() {
  addAlternatives({&teletexString, &printableString, &universalString, &utf8String, &bmpString,
                   &ia5String},
                  {"w_teletexString", "w_printableString", "w_universalString", "w_utf8String",
                   "w_bmpString", "w_ia5String"});
  setInner(&printableString);
}

void renderDirectoryStringOctets(uint8_t identifier, const uint8_t* octets, int32_t n,
                                 uint8_t* buffer) {
  if (n < 0) n = 0;
  if (identifier == 0x0C) {
    utf8ToLocal(octets, n, buffer);
  } else if (identifier == 0x1E) {
    convertFromWide(octets, n, buffer, true, kCodePageActive);
  } else {
    if (n > 0) std::memcpy(buffer, octets, static_cast<size_t>(n));
    buffer[n] = 0;
  }
}

EmailAddressString::EmailAddressString() {
  printableString.setPresent(false);
  setInner(&ia5String);
}

std::unique_ptr<Asn1Value> AttributeValue::newValue(Asn1Value* context) {
  if (!context) return nullptr;
  std::unique_ptr<Asn1Value> value = newAttributeValue(*static_cast<Asn1ObjectId*>(context));
  // The full profile reads a value of any type, its class and tag kept,
  // where the attribute's own type certainly does not take it (a
  // NumericString or a SEQUENCE where a DirectoryString is expected).
  if (fullProfileActive() && remaining() > 0 && value && valueRulesOut(*value, readCursor()[0]))
    value = std::make_unique<Asn1AnyValue>();
  return value;
}

AttributeTypeAndValue::AttributeTypeAndValue() {
  attachValue(&valueHolderMember, "w_type", "w_value");
}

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
      if (!value) return kNotFound;
      if (tag) {
        *tag = static_cast<uint8_t>(value->tagNumber() & 0xFF);
        // The content octets exactly: a composite value writes its contents.
        value->computeLength();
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
  addAlternatives({&rdnSequence}, {"w_rdnSequence"});
  setInner(&rdnSequence);
}

}  // namespace velt
