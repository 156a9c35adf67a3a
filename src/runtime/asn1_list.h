// SEQUENCE OF and SET OF: homogeneous lists whose elements an element
// factory creates and the list owns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "runtime/asn1_sequence.h"
#include "runtime/octet_span.h"

namespace velt {

class Asn1SequenceOf : public Asn1Sequence {
 public:
  // Takes each element of a list as soon as it is decoded, so that a reader
  // that keeps what it needs of each holds one element's tree at a time
  // rather than the list's (an extension may hold a million tiny elements).
  class ElementVisitor {
   public:
    // Before the first element: how many elements the contents hold, as
    // their headers tell (a hint for the reader's room).
    virtual void begin(size_t count) { (void)count; }
    // element, the index-th of the list, decoded from the octets at (its
    // whole element, header included); a status other than 0 fails the
    // list's decode with it.
    [[nodiscard]] virtual int32_t visit(Asn1Value& element, size_t index, OctetSpan at) = 0;

   protected:
    ~ElementVisitor() = default;
  };

  Asn1SequenceOf() = default;
  ~Asn1SequenceOf() override;
  const char* render(ByteString& text, int indent) override;
  [[nodiscard]] int32_t decodeContents(DecodeContext& dc, Asn1Value* context) override;
  // Slot 5: a new, empty element of the list's element type.
  virtual std::unique_ptr<Asn1Value> newElement() = 0;

  // Destroys every element.
  void clear();
  // Takes ownership of an element and appends it.
  void append(std::unique_ptr<Asn1Value> element);
  size_t count() const { return list_.components.size(); }
  Asn1Value* element(size_t i) const { return list_.components[i]; }

  // From the next decode on, hands every element to visitor and keeps none
  // (count() stays 0); nullptr keeps them again. The visitor must outlive
  // the decode.
  void setElementVisitor(ElementVisitor* visitor) { visitor_ = visitor; }
  // The elements of the last decode so far: those kept or those visited.
  size_t decodedCount() const { return visitor_ ? visited_ : count(); }
  // How many elements the last decode handed to a visitor (and kept none of).
  size_t handedOverCount() const { return visited_; }

 private:
  ElementVisitor* visitor_ = nullptr;
  size_t visited_ = 0;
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
