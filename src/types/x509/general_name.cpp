#include "types/x509/general_name.h"

#include "primitives/asn1_bit_string.h"
#include "runtime/decode_diagnostics.h"

namespace velt {

OtherName::OtherName() { declareTable(*this); }

EDIPartyName::EDIPartyName() { declareTable(*this); }

namespace {

template <size_t kIndex>
std::unique_ptr<Asn1Value> makeAlternative() {
  return std::make_unique<std::tuple_element_t<kIndex, TaggedAlternatives<GeneralName>::Types>>();
}

struct GeneralNameAlternative {
  const char* name;
  std::unique_ptr<Asn1Value> (*make)();
  bool primitive;  // of a primitive type: its tag takes either form
};

// In the order of the CHOICE: the index is the context tag number.
const GeneralNameAlternative kGeneralNameAlternatives[] = {
    {"otherName", makeAlternative<0>, false},
    {"rfc822Name", makeAlternative<1>, true},
    {"dNSName", makeAlternative<2>, true},
    {"x400Address", makeAlternative<3>, false},
    {"directoryName", makeAlternative<4>, false},
    {"ediPartyName", makeAlternative<5>, false},
    {"uniformResourceIdentifier", makeAlternative<6>, true},
    {"iPAddress", makeAlternative<7>, true},
    {"registeredID", makeAlternative<8>, true},
};
constexpr int kGeneralNameAlternativeCount = 9;
static_assert(std::tuple_size_v<TaggedAlternatives<GeneralName>::Types> ==
                  kGeneralNameAlternativeCount,
              "one row per alternative type");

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

int32_t GeneralName::decodeContents(DecodeContext& dc, Asn1Value* /*context*/) {
  // Every alternative is context-tagged with its index; the element's tag
  // picks the one that can take it.
  int32_t number = 0;
  uint8_t classAndForm = 0;
  if (!peekElementTag(&number, &classAndForm)) return kMalformed;
  if ((classAndForm & 0xC0) != kClassContext) return refuse(dc, DecodeReason::kUnexpectedTag);
  Asn1Value* alternative = choose(number);
  if (!alternative) return refuse(dc, DecodeReason::kUnexpectedTag);
  return decodeAlternative(dc, alternative);
}

bool GeneralName::rulesOutAlternatives(uint8_t identifier) const {
  // Alternative i is [i] IMPLICIT: a constructed element may carry any of
  // them, a primitive one only the alternatives of a primitive type. A
  // long-form identifier may still carry a small number.
  const uint8_t top = identifier & 0xE0;
  if (top != kClassContext && top != (kClassContext | kConstructed)) return true;
  const int32_t low = identifier & 0x1F;
  if (low == 0x1F) return false;
  if (low >= kGeneralNameAlternativeCount) return true;
  return top == kClassContext && !kGeneralNameAlternatives[low].primitive;
}

const char* GeneralName::chosenName() const {
  return inner_ ? kGeneralNameAlternatives[chosen_].name : nullptr;
}

CertId::CertId() { declareTable(*this); }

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
