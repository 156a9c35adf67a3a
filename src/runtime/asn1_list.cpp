#include "runtime/asn1_list.h"

#include "runtime/asn1_cursor.h"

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

namespace {

// The number of whole elements whose headers parse in the n octets at p,
// up to the first that does not.
size_t countElements(const uint8_t* p, int64_t n) {
  size_t count = 0;
  Asn1Cursor cursor(p, n);
  while (!cursor.empty()) {
    const int64_t size = cursor.elementSize();
    if (size < 0 || !cursor.skip(size)) break;
    ++count;
  }
  return count;
}

}  // namespace

int32_t Asn1SequenceOf::decodeContents(DecodeContext& dc, Asn1Value* /*context*/) {
  clear();
  visited_ = 0;
  // The element pointers take one block of the right size: a list grown by
  // doubling in an arena would leave every smaller block behind, up to
  // three pointers per element.
  const size_t expected = remaining_ > 0 ? countElements(readCursor_, remaining_) : 0;
  if (visitor_)
    visitor_->begin(expected);
  else
    list_.components.reserve(expected);
  while (remaining_ != 0) {
    std::unique_ptr<Asn1Value> element = newElement();
    if (!element) return kOutOfMemory;
    const uint8_t* const at = readCursor_;
    int32_t status = decodeChild(dc, element.get(), nullptr);
    if (status != 0) return status;  // the elements decoded so far stay
    if (visitor_) {
      status = visitor_->visit(*element, visited_,
                               OctetSpan{at, static_cast<int32_t>(readCursor_ - at)});
      ++visited_;
      if (status != 0) return status;
      continue;  // the element dies here
    }
    append(std::move(element));
  }
  return 0;
}

}  // namespace velt
