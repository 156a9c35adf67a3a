#include "runtime/asn1_list.h"

namespace velt {

Asn1SequenceOf::~Asn1SequenceOf() { clear(); }

void Asn1SequenceOf::clear() {
  for (Asn1Value* e : list_.components) delete e;
  list_.components.clear();
}

void Asn1SequenceOf::append(std::unique_ptr<Asn1Value> element) {
  list_.components.push_back(element.get());  // may throw; element still owns
  element.release();
}

const char* Asn1SequenceOf::render(ByteString& text, int indent) {
  return renderComponents(text, indent, false);
}

int32_t Asn1SequenceOf::decodeContents(Asn1Value* /*context*/) {
  clear();
  while (remaining_ != 0) {
    std::unique_ptr<Asn1Value> element = newElement();
    if (!element) return kOutOfMemory;
    const int32_t status = decodeChild(element.get(), nullptr);
    if (status != 0) return status;  // the elements decoded so far stay
    append(std::move(element));
  }
  return 0;
}

}  // namespace velt
