#include "velt/certificates.h"

#include <new>

#include "types/x509/certificate.h"
#include "velt/base64.h"

namespace velt_tool {
namespace {

constexpr std::string_view kBegin = "-----BEGIN ";
constexpr std::string_view kDashes = "-----";

// The labels whose blocks hold one DER certificate (a trusted certificate
// carries extra octets after it, which decoding ignores).
bool isCertificateLabel(std::string_view label) {
  return label == "CERTIFICATE" || label == "X509 CERTIFICATE" || label == "TRUSTED CERTIFICATE";
}

std::string_view view(const std::vector<uint8_t>& data) {
  return std::string_view(reinterpret_cast<const char*>(data.data()), data.size());
}

struct Block {
  std::string_view label;
  size_t begin;     // the first "-" of the BEGIN line
  size_t labelEnd;  // just past the dashes that close the BEGIN line
};

// The next BEGIN line at or after from; false when there is none. A BEGIN
// without its closing dashes on the same line is no armour line.
bool nextBegin(std::string_view text, size_t from, Block& block) {
  while ((from = text.find(kBegin, from)) != std::string_view::npos) {
    const size_t labelStart = from + kBegin.size();
    const size_t close = text.find(kDashes, labelStart);
    const size_t lineEnd = text.find('\n', labelStart);
    if (close != std::string_view::npos && (lineEnd == std::string_view::npos || close < lineEnd)) {
      block.label = text.substr(labelStart, close - labelStart);
      block.begin = from;
      block.labelEnd = close + kDashes.size();
      return true;
    }
    from = labelStart;
  }
  return false;
}

}  // namespace

ContentKind classifyContent(const std::vector<uint8_t>& data) {
  if (data.empty()) return ContentKind::kEmpty;
  const std::string_view text = view(data);
  Block block;
  bool armour = false;
  for (size_t from = 0; nextBegin(text, from, block); from = block.labelEnd) {
    if (isCertificateLabel(block.label)) return ContentKind::kPem;
    armour = true;
  }
  if (armour) return ContentKind::kPemWithoutCertificates;
  return data[0] == 0x30 ? ContentKind::kDer : ContentKind::kUnknown;
}

FileCertificates extractCertificates(const std::vector<uint8_t>& data) {
  FileCertificates result;
  result.kind = classifyContent(data);
  if (result.kind == ContentKind::kEmpty) return result;
  if (result.kind == ContentKind::kDer || result.kind == ContentKind::kUnknown) {
    CertificateItem item;
    item.der = data;
    result.items.push_back(std::move(item));
    return result;
  }

  const std::string_view text = view(data);
  Block block;
  size_t from = 0;
  while (nextBegin(text, from, block)) {
    if (!isCertificateLabel(block.label)) {
      if (result.firstOtherLabel.empty()) result.firstOtherLabel = std::string(block.label);
      from = block.labelEnd;
      continue;
    }
    // The block runs to its END line. Without one (before the next BEGIN
    // line), it runs to the next block or the end of the text, and the
    // runtime's armour scan reports what is missing.
    const std::string end = "-----END " + std::string(block.label) + "-----";
    Block following;
    const bool hasFollowing = nextBegin(text, block.labelEnd, following);
    const size_t limit = hasFollowing ? following.begin : text.size();
    size_t stop = text.find(end, block.labelEnd);
    stop = (stop != std::string_view::npos && stop < limit) ? stop + end.size() : limit;

    CertificateItem item;
    item.index = static_cast<int>(result.items.size());
    item.fromPem = true;
    item.pemStatus = pemBlockToDer(text.substr(block.begin, stop - block.begin), item.der);
    result.items.push_back(std::move(item));
    from = stop;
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
