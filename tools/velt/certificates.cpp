/*
 * Turns a file's octets into a list of certificate items. The text is split into PEM blocks, and
 * the kind found from those blocks decides whether the octets are taken whole as one item or block
 * by block. A block that does not decode keeps its place in the list with its status in pemStatus,
 * so the items after it keep their positions.
 */
#include "velt/certificates.h"

#include "runtime/asn1_errors.h"
#include "runtime/base64.h"
#include "velt/pem_blocks.h"

namespace velt_tool {
namespace {

std::string_view view(const std::vector<uint8_t>& data) {
  return std::string_view(reinterpret_cast<const char*>(data.data()), data.size());
}

// The order of the tests matters: the empty test guards data[0], and armour outranks the first
// octet, so 0x30, the SEQUENCE tag, counts only when no block was found.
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
    CertificateItem item;
    // Counts certificate blocks alone: a key followed by two certificates gives 0 and 1.
    item.index = static_cast<int>(result.items.size());
    item.fromPem = true;
    item.offset = block.begin;
    item.pemStatus = pemBodyToDer(text, block, item.der);
    result.items.push_back(std::move(item));
  }
  return result;
}

int32_t pemBodyToDer(std::string_view text, const PemBlock& block, std::vector<uint8_t>& der) {
  // Cleared first, so a block without its END line leaves no octets of an earlier call.
  der.clear();
  // A block without its END line (before the next BEGIN line) may be cut
  // anywhere: it is not decoded.
  if (!block.hasEnd) return velt::kArmourNotFound;
  return velt::base64Decode(text.substr(block.bodyStart, block.bodyEnd - block.bodyStart), der);
}

}  // namespace velt_tool
