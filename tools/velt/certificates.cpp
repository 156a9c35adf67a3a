#include "velt/certificates.h"

#include <new>

#include "types/x509/certificate.h"
#include "velt/base64.h"
#include "velt/pem_blocks.h"

namespace velt_tool {
namespace {

std::string_view view(const std::vector<uint8_t>& data) {
  return std::string_view(reinterpret_cast<const char*>(data.data()), data.size());
}

ContentKind classify(const std::vector<uint8_t>& data, const std::vector<PemBlock>& blocks) {
  if (data.empty()) return ContentKind::kEmpty;
  for (const PemBlock& block : blocks)
    if (isCertificateLabel(block.label)) return ContentKind::kPem;
  if (!blocks.empty()) return ContentKind::kPemWithoutCertificates;
  return data[0] == 0x30 ? ContentKind::kDer : ContentKind::kUnknown;
}

}  // namespace

ContentKind classifyContent(const std::vector<uint8_t>& data) {
  return classify(data, splitPem(view(data)));
}

FileCertificates extractCertificates(const std::vector<uint8_t>& data) {
  FileCertificates result;
  const std::string_view text = view(data);
  const std::vector<PemBlock> blocks = splitPem(text);
  result.kind = classify(data, blocks);
  if (result.kind == ContentKind::kEmpty) return result;
  if (result.kind == ContentKind::kDer || result.kind == ContentKind::kUnknown) {
    CertificateItem item;
    item.der = data;
    result.items.push_back(std::move(item));
    return result;
  }

  for (const PemBlock& block : blocks) {
    if (!isCertificateLabel(block.label)) {
      if (result.firstOtherLabel.empty()) result.firstOtherLabel = std::string(block.label);
      continue;
    }
    // Without an END line the block runs to the next BEGIN line or the end
    // of the text, and the runtime's armour scan reports what is missing.
    CertificateItem item;
    item.index = static_cast<int>(result.items.size());
    item.fromPem = true;
    item.pemStatus = pemBlockToDer(text.substr(block.begin, block.end - block.begin), item.der);
    result.items.push_back(std::move(item));
  }
  return result;
}

int32_t pemBlockToDer(std::string_view block, std::vector<uint8_t>& der) {
  der.clear();
  velt::Certificate certificate;
  const int32_t status =
      certificate.decode(reinterpret_cast<const uint8_t*>(block.data()),
                         static_cast<int32_t>(block.size()), base64Decode, velt::kFormatArmoured);
  if (status != 0) return status;
  certificate.computeLength();
  const int32_t length = certificate.encodedLength(velt::kFormatBinary);
  if (length <= 0) return velt::kMalformed;
  der.assign(static_cast<size_t>(length), 0);
  certificate.encode(der.data(), velt::kFormatBinary);
  return 0;
}

}  // namespace velt_tool
