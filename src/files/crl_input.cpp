/*
 * Tells whether content is revocation lists, then takes out their DER. Both steps start from
 * classifyContent, but only holdsCrls checks the DER's shape, so ask it before crlsOf, which would
 * take any DER as a list.
 */
#include "files/crl_input.h"

#include <string_view>
#include <utility>

#include "files/certificates.h"
#include "files/pem_blocks.h"
#include "files/pki_objects.h"

namespace velt::files {
namespace {

std::string_view view(const std::vector<uint8_t>& data) {
  return std::string_view(reinterpret_cast<const char*>(data.data()), data.size());
}

}  // namespace

bool holdsCrls(const std::vector<uint8_t>& data) {
  switch (classifyContent(data)) {
    case ContentKind::kDer: return objectOfShape(data.data(), data.size()) == PkiObject::kCrl;
    case ContentKind::kPemWithoutCertificates: {
      bool crl = false;
      forEachPemBlock(view(data), [&crl](const PemBlock& block) {
        // One list block is enough: a later block of another kind does not reset the answer.
        crl = crl || objectOfLabel(block.label) == PkiObject::kCrl;
      });
      return crl;
    }
    default: return false;
  }
}

std::vector<CrlInput> crlsOf(std::vector<uint8_t>&& data) {
  std::vector<CrlInput> out;
  if (classifyContent(data) == ContentKind::kDer) {
    CrlInput& input = out.emplace_back();
    input.der = std::move(data);
    return out;
  }
  const std::string_view text = view(data);
  forEachPemBlock(text, [&](const PemBlock& block) {
    if (objectOfLabel(block.label) != PkiObject::kCrl) return;
    CrlInput& input = out.emplace_back();
    input.offset = block.begin;
    input.fromPem = true;
    // A block that fails to decode still keeps its entry, so check status before using der.
    input.status = pemBodyToDer(text, block, input.der);
  });
  return out;
}

}  // namespace velt::files
