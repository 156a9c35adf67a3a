#include "files/certificates.h"

#include "runtime/asn1_errors.h"
#include "runtime/base64.h"
#include "files/pem_blocks.h"

namespace velt::files {
namespace {

std::string_view view(const std::vector<uint8_t>& data) {
  return std::string_view(reinterpret_cast<const char*>(data.data()), data.size());
}

// The content's kind from what its blocks were.
ContentKind classify(const std::vector<uint8_t>& data, bool certificates, bool otherBlocks) {
  if (data.empty()) return ContentKind::kEmpty;
  if (certificates) return ContentKind::kPem;
  if (otherBlocks) return ContentKind::kPemWithoutCertificates;
  return data[0] == 0x30 ? ContentKind::kDer : ContentKind::kUnknown;
}

}  // namespace

ContentKind classifyContent(const std::vector<uint8_t>& data) {
  bool certificates = false;
  bool otherBlocks = false;
  forEachPemBlock(view(data), [&](const PemBlock& block) {
    (isCertificateLabel(block.label) ? certificates : otherBlocks) = true;
  });
  return classify(data, certificates, otherBlocks);
}

namespace {

// extractCertificates; a DER file's octets are moved out of owned, when
// given (it is data itself), instead of copied.
FileCertificates extract(const std::vector<uint8_t>& data, std::vector<uint8_t>* owned) {
  FileCertificates result;
  const std::string_view text = view(data);
  bool otherBlocks = false;
  // Only the certificate blocks are kept, each as its DER.
  forEachPemBlock(text, [&](const PemBlock& block) {
    if (!isCertificateLabel(block.label)) {
      if (!otherBlocks) result.firstOtherLabel = std::string(block.label);
      otherBlocks = true;
      return;
    }
    CertificateItem item;
    item.index = static_cast<int>(result.items.size());
    item.fromPem = true;
    item.offset = block.begin;
    item.pemStatus = pemBodyToDer(text, block, item.der);
    result.items.push_back(std::move(item));
  });
  result.kind = classify(data, !result.items.empty(), otherBlocks);
  if (result.kind == ContentKind::kDer || result.kind == ContentKind::kUnknown) {
    CertificateItem item;
    if (owned)
      item.der = std::move(*owned);  // a DER file is its one certificate: no second copy
    else
      item.der = data;
    result.items.push_back(std::move(item));
  }
  return result;
}

}  // namespace

FileCertificates extractCertificates(const std::vector<uint8_t>& data) {
  return extract(data, nullptr);
}

FileCertificates extractCertificates(std::vector<uint8_t>&& data) { return extract(data, &data); }

int32_t pemBodyToDer(std::string_view text, const PemBlock& block, std::vector<uint8_t>& der) {
  der.clear();
  // A block without its END line (before the next BEGIN line) may be cut
  // anywhere: it is not decoded.
  if (!block.hasEnd) return velt::kArmourNotFound;
  return velt::base64Decode(text.substr(block.bodyStart, block.bodyEnd - block.bodyStart), der);
}

}  // namespace velt::files
