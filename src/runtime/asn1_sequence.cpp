/*
 * Treats an ordered component list as one constructed value: measuring, encoding and rendering
 * pass over absent components, while decoding offers the octets to every component in list order
 * and stops at the first failure.
 */
#include "runtime/asn1_sequence.h"

#include "primitives/asn1_integer.h"
#include "runtime/decode_diagnostics.h"

namespace velt {

namespace {
constexpr char kIndentUnit[] = "   ";
}

Asn1Sequence::Asn1Sequence() {
  setTagNumber(16);
  setConstructed(true);
}

int32_t Asn1Sequence::computeLength() {
  int32_t sum = 0;
  for (Asn1Value* c : list_.components)
    if (c->isPresent()) sum += c->computeLength();
  // The children are measured first because this header's own length field depends on their sum.
  setContentLength(sum);
  return encodedLength(kFormatBinary, 0, 0, 64);
}

const char* Asn1Sequence::render(ByteString& text, int indent) {
  return renderComponents(text, indent, true);
}

int32_t Asn1Sequence::decodeContents(DecodeContext& dc, Asn1Value* /*context*/) {
  // Each component gets the one before it as context, present or not, so an
  // open type sees the identifier that defines it.
  const size_t n = list_.components.size();
  for (size_t i = 0; i < n; ++i) {
    const int32_t status =
        decodeChild(dc, list_.components[i], i == 0 ? nullptr : list_.components[i - 1]);
    if (status != 0) return status;
  }
  // Octets that no component took make the whole value fail.
  return remaining_ != 0 ? refuse(dc, DecodeReason::kContentLeftOver) : 0;
}

void Asn1Sequence::encodeContents() {
  for (Asn1Value* c : list_.components)
    if (c->isPresent()) writeChild(c);
}

const char* Asn1Sequence::renderComponents(ByteString& text, int indent, bool withNames) {
  bool written = false;
  const size_t n = list_.components.size();
  // The index counts absent components too, so labels keep list positions: with only the first and
  // third present, the labels are for 0 and 2.
  for (size_t i = 0; i < n; ++i) {
    Asn1Value* c = list_.components[i];
    if (!c->isPresent()) continue;
    // The very first line at indent 0 gets no line break, so the text does not open with an empty
    // line; nested components start below their parent's name.
    if (written || indent > 0) {
      text.append('\n');
      text.appendRepeated(kIndentUnit, indent);
    }
    if (withNames) {
      text.append(i < list_.names.size() ? list_.names[i] : "");
    } else {
      integerLabel(static_cast<int32_t>(i), text, true, "[", "]");
    }
    text.append(": ");
    c->render(text, indent + 1);
    written = true;
  }
  return text.c_str();
}

}  // namespace velt
