// SEQUENCE OF and SET OF: homogeneous lists whose elements an element
// factory creates and the list owns.
#pragma once

#include <memory>

#include "runtime/asn1_sequence.h"

namespace velt {

class Asn1SequenceOf : public Asn1Sequence {
 public:
  Asn1SequenceOf() = default;
  ~Asn1SequenceOf() override;
  const char* render(ByteString& text, int indent) override;
  [[nodiscard]] int32_t decodeContents(Asn1Value* context) override;
  // Slot 5: a new, empty element of the list's element type.
  virtual std::unique_ptr<Asn1Value> newElement() = 0;

  // Destroys every element.
  void clear();
  // Takes ownership of an element and appends it.
  void append(std::unique_ptr<Asn1Value> element);
  size_t count() const { return list_.components.size(); }
  Asn1Value* element(size_t i) const { return list_.components[i]; }
};

class Asn1SetOf : public Asn1SequenceOf {
 public:
  static constexpr uint8_t kIdentifier = 0x31;  // universal, constructed, 17
  Asn1SetOf() { setTagNumber(17); }
};

// A list whose factory makes one fixed element type.
template <typename Element, typename Base = Asn1SequenceOf>
class ListOf : public Base {
 public:
  using ElementType = Element;
  std::unique_ptr<Asn1Value> newElement() override { return std::make_unique<Element>(); }
  Element* at(size_t i) const { return static_cast<Element*>(this->element(i)); }
};

}  // namespace velt
