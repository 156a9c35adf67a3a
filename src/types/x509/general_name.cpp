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

GeneralName::GeneralName() {
  addAlternatives({&otherName, &rfc822Name, &dNSName, &x400Address, &directoryName,
                   &ediPartyName, &uniformResourceIdentifier, &iPAddress, &registeredID},
                  {"w_otherName", "w_rfc822Name", "w_dNSName", "w_x400Address",
                   "w_directoryName", "w_ediPartyName", "w_uniformResourceIdentifier",
                   "w_iPAddress", "w_registeredID"});
  setContextTagRange(list_, 0, 9, 0, false);
  setOptionalRange(list_, 0, 9, false);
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
