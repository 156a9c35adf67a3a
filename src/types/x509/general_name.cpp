#include "types/x509/general_name.h"

#include "primitives/asn1_bit_string.h"

namespace velt {

std::unique_ptr<Asn1Value> OtherNameValue::newValue(Asn1Value* /*context*/) {
  return std::make_unique<Asn1AnyValue>();
}

OtherName::OtherName() {
  value.setContextTag(0, true);
  addComponents({&typeId, &value});
  addNames({"w_type_id", "w_value"});
}

EDIPartyName::EDIPartyName() {
  nameAssigner.setContextTag(0, false);
  nameAssigner.setOptional(false);
  partyName.setContextTag(1, false);
  addComponents({&nameAssigner, &partyName});
  addNames({"w_nameAssigner", "w_partyName"});
}

namespace {

template <typename T>
std::unique_ptr<Asn1Value> makeAlternative() {
  return std::make_unique<T>();
}

struct GeneralNameAlternative {
  const char* name;
  std::unique_ptr<Asn1Value> (*make)();
};

// In the order of the CHOICE: the index is the context tag number.
const GeneralNameAlternative kGeneralNameAlternatives[] = {
    {"otherName", makeAlternative<OtherName>},
    {"rfc822Name", makeAlternative<Asn1IA5String>},
    {"dNSName", makeAlternative<Asn1IA5String>},
    {"x400Address", makeAlternative<ORAddress>},
    {"directoryName", makeAlternative<Name>},
    {"ediPartyName", makeAlternative<EDIPartyName>},
    {"uniformResourceIdentifier", makeAlternative<Asn1IA5String>},
    {"iPAddress", makeAlternative<Asn1OctetString>},
    {"registeredID", makeAlternative<Asn1ObjectId>},
};
constexpr int kGeneralNameAlternativeCount = 9;

}  // namespace

GeneralName::~GeneralName() { destroyChosen(); }

void GeneralName::destroyChosen() {
  delete inner_;
  inner_ = nullptr;
  chosen_ = -1;
}

Asn1Value* GeneralName::choose(int alternative) {
  if (alternative < 0 || alternative >= kGeneralNameAlternativeCount) return nullptr;
  std::unique_ptr<Asn1Value> made = kGeneralNameAlternatives[alternative].make();  // may throw
  made->setContextTag(alternative, false);
  destroyChosen();
  chosen_ = alternative;
  setInner(made.release());
  return inner_;
}

const char* GeneralName::render(ByteString& text, int indent) {
  if (!inner_) return text.c_str();
  return renderAlternative(text, indent, kGeneralNameAlternatives[chosen_].name);
}

int32_t GeneralName::decodeContents(Asn1Value* /*context*/) {
  // Every alternative is context-tagged with its index; the element's tag
  // picks the one that can take it.
  int32_t number = 0;
  uint8_t classAndForm = 0;
  if (!peekElementTag(&number, &classAndForm) || (classAndForm & 0xC0) != kClassContext)
    return kMalformed;
  Asn1Value* alternative = choose(number);
  if (!alternative) return kMalformed;
  return decodeAlternative(alternative);
}

CertId::CertId() {
  addComponents({&issuer, &serialNumber});
  addNames({"w_issuer", "w_serialNumber"});
}

namespace {

// Bit names as GB octets.
const char* const kKeyUsageNames[] = {
    "\xCA\xFD\xD7\xD6\xC7\xA9\xC3\xFB",  // 数字签名 digitalSignature
    "\xD1\xE9\xD6\xA4\xC7\xA9\xC3\xFB",  // 验证签名 nonRepudiation
    "\xC3\xDC\xD4\xBF\xBC\xD3\xC3\xDC",  // 密钥加密 keyEncipherment
    "\xCA\xFD\xBE\xDD\xBC\xD3\xC3\xDC",  // 数据加密 dataEncipherment
    "\xC3\xDC\xD4\xBF\xB9\xDC\xC0\xED",  // 密钥管理 keyAgreement
    "\xD6\xA4\xCA\xE9\xC7\xA9\xC3\xFB",  // 证书签名 keyCertSign
    "CRL\xC7\xA9\xC3\xFB",               // CRL签名 cRLSign
    "\xD6\xBB\xC4\xDC\xBC\xD3\xC3\xDC",  // 只能加密 encipherOnly
    "\xD6\xBB\xC4\xDC\xBD\xE2\xC3\xDC",  // 只能解密 decipherOnly
};

}  // namespace

const char* keyUsageBitName(int32_t bit) {
  if (bit < 0 || bit > 8) return nullptr;
  return kKeyUsageNames[bit];
}

KeyUsageBits::KeyUsageBits() : Asn1NamedBitString(keyUsageBitName) { initBits(9); }

}  // namespace velt
