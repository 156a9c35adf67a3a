// Holders: values without an encoding of their own that measure, encode and
// render as the one value they hold (the inner value), unless a context tag
// gives them a header that wraps it. Asn1Choice points at one of its own
// alternatives; Asn1OpenType owns a value its factory created.
#pragma once

#include <memory>

#include "runtime/asn1_value.h"
#include "runtime/component_list.h"

namespace velt {

class Asn1Holder : public Asn1Value {
 public:
  Asn1Holder() { setHolder(true); }
  int32_t computeLength() override;
  const char* render(ByteString& text, int indent) override;
  void encodeContents() override;

  Asn1Value* inner() const { return inner_; }
  // Makes v the inner value and returns the former one (not destroyed).
  Asn1Value* setInner(Asn1Value* v);

 protected:
  // Renders inner (not null) as a chosen alternative introduced by its
  // name, on a line of its own below a parent.
  const char* renderAlternative(ByteString& text, int indent, const char* name);

  Asn1Value* inner_ = nullptr;
};

class Asn1Choice : public Asn1Holder {
 public:
  Asn1Choice() { setChoice(true); }
  const char* render(ByteString& text, int indent) override;
  [[nodiscard]] int32_t decodeContents(DecodeContext& dc, Asn1Value* context) override;

  ComponentList& componentList() { return list_; }
  const ComponentList& componentList() const { return list_; }
  size_t alternativeCount() const { return list_.components.size(); }
  Asn1Value* alternative(size_t i) const { return list_.components[i]; }
  // Index of the chosen alternative, -1 when none of them is chosen.
  int chosenIndex() const;

 protected:
  // Registers the alternatives and their names and makes every alternative
  // optional and absent, as every generated CHOICE does.
  void addAlternatives(std::initializer_list<Asn1Value*> values,
                       std::initializer_list<const char*> names);
  // The CHOICE's table of alternatives (runtime/component_list.h): every
  // alternative optional and absent, whatever presence its row gives.
  template <size_t kRows>
  void declareAlternatives(const Component (&rows)[kRows]) {
    velt::declareComponents(list_, rows);
    for (const Component& row : rows) row.value->setOptional(false);
  }
  // The same from the type's compile-time table (ComponentTable<Self>).
  template <typename Self>
  void declareTable(Self& self) {
    constexpr size_t kRows =
        std::tuple_size_v<std::remove_const_t<decltype(ComponentTable<Self>::kRows)>>;
    const size_t first = list_.components.size();
    velt::declareTable(list_, self);
    for (size_t i = 0; i < kRows; ++i) list_.components[first + i]->setOptional(false);
  }

  ComponentList list_;
};

// A CHOICE that makes only its chosen alternative, once the element's tag
// has picked it: a holder with the choice flag and no member per
// alternative. For the CHOICEs a tree holds many of (one per name
// attribute, one per general name) the alternatives would be most of the
// tree. inner() is the chosen alternative, of its concrete class.
class Asn1DeferredChoice : public Asn1Holder {
 public:
  Asn1DeferredChoice() { setChoice(true); }
  // Whether no alternative can take an element whose first identifier
  // octet is identifier (valueRulesOut for this CHOICE).
  virtual bool rulesOutAlternatives(uint8_t identifier) const = 0;
  // The name of the chosen alternative, or nullptr when none is chosen.
  virtual const char* chosenName() const = 0;

 protected:
  // The tag number and the class and form bits (the top three bits of the
  // first identifier octet) of the element at the read cursor; false when
  // its identifier does not parse in what remains.
  bool peekElementTag(int32_t* number, uint8_t* classAndForm) const;
  // Decodes alternative, made for the element at the cursor, as a CHOICE
  // decodes the one alternative whose tag can match (every other would be
  // absent), and makes it inner.
  [[nodiscard]] int32_t decodeAlternative(DecodeContext& dc, Asn1Value* alternative);
};

class Asn1OpenType : public Asn1Holder {
 public:
  Asn1OpenType() = default;
  ~Asn1OpenType() override;
  [[nodiscard]] int32_t decodeContents(DecodeContext& dc, Asn1Value* context) override;
  // Slot 5: a new, empty value of the type that context selects, or none.
  virtual std::unique_ptr<Asn1Value> newValue(Asn1Value* context) = 0;
  // The same for a decode with the full profile, where a factory may give
  // another type (runtime/decode_profile.h); newValue's by default.
  virtual std::unique_ptr<Asn1Value> newFullProfileValue(Asn1Value* context) {
    return newValue(context);
  }

  // Destroys the current inner value and creates a new one from context,
  // as a decode with these options makes it.
  Asn1Value* makeInner(Asn1Value* context, DecodeOptions options = {});
  // Destroys the current inner value and takes v in its place.
  void adopt(std::unique_ptr<Asn1Value> v);
  void reset();
};

// Whether value certainly fails on an element whose first identifier octet
// is identifier: for a CHOICE, every alternative does (tagRulesOut); an
// open type is never ruled out, as its value is not known yet.
bool valueRulesOut(const Asn1Value& value, uint8_t identifier);

}  // namespace velt
