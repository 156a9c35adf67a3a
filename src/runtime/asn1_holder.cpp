/*
 * Forwards measuring, encoding and rendering to a single inner value, and decodes octets into one.
 * A choice tries the alternatives of its table in turn until one turns out present; a deferred
 * choice decodes just the alternative made for the element's tag; an open type has its factory
 * build the value first. Whichever way it goes, octets left over after that one element are
 * refused.
 */
#include "runtime/asn1_holder.h"

#include "runtime/asn1_cursor.h"
#include "runtime/decode_diagnostics.h"

namespace velt {

namespace {
constexpr char kIndentUnit[] = "   ";
}

int32_t Asn1Holder::computeLength() {
  // A holder with nothing inside measures 0 whatever its tag: it writes no
  // wrapper around nothing.
  if (!inner_) {
    outerTag_.length = tag_.length = 0;
    return 0;
  }
  const int32_t r = inner_->computeLength();
  if (isExplicit()) {
    // The length has to be stored before headerSize() runs, as the size of the length field
    // depends on it: 200 inner octets under a tag number below 31 take a 3-octet header, giving
    // 203.
    outerTag_.length = r;
    return r + outerTag_.headerSize();
  }
  if (isContextTagged()) {
    tag_.length = r;
    return r + tag_.headerSize();
  }
  return r;
}

const char* Asn1Holder::render(ByteString& text, int indent) {
  // A holder with nothing inside renders nothing.
  if (inner_) return inner_->render(text, indent);
  return text.c_str();
}

void Asn1Holder::encodeContents() {
  if (inner_) writeChild(inner_);
}

// Null empties the holder and leaves the stored lengths as they were.
Asn1Value* Asn1Holder::setInner(Asn1Value* v) {
  Asn1Value* former = inner_;
  inner_ = v;
  if (v) {
    v->setPresent(true);
    if (isExplicit())
      outerTag_.length = v->encodedLength(kFormatBinary, 0, 0, 64);
    else if (isContextTagged())
      tag_.length = v->encodedLength(kFormatBinary, 0, 0, 64);
  }
  return former;
}

void Asn1Choice::addAlternatives(std::initializer_list<Asn1Value*> values,
                                 std::initializer_list<const char*> names) {
  velt::addComponents(list_, values);
  velt::addNames(list_, names);
  // Every alternative is optional and absent: setOptionalRange over the
  // whole list, which holds only these.
  for (Asn1Value* alternative : values) alternative->setOptional(false);
}

int Asn1Choice::chosenIndex() const {
  for (size_t i = 0; i < list_.components.size(); ++i)
    if (list_.components[i] == inner_) return static_cast<int>(i);
  return -1;
}

const char* Asn1Choice::render(ByteString& text, int indent) {
  if (!inner_) return text.c_str();
  const int i = chosenIndex();
  // An inner value that is not in the table, compared by pointer, has no name to introduce it.
  if (i < 0) return inner_->render(text, indent);
  return renderAlternative(text, indent,
                           static_cast<size_t>(i) < list_.names.size() ? list_.names[i] : "");
}

const char* Asn1Holder::renderAlternative(ByteString& text, int indent, const char* name) {
  if (indent > 0) {
    text.append('\n');
    text.appendRepeated(kIndentUnit, indent);
  }
  text.append(name);
  text.append(": ");
  return inner_->render(text, indent + 1);
}

int32_t Asn1Choice::decodeContents(DecodeContext& dc, Asn1Value* /*context*/) {
  Asn1Value* chosen = nullptr;
  for (Asn1Value* alternative : list_.components) {
    // The argument is the presence, not the optionality: this clears what an earlier decode left,
    // and being optional lets an alternative with another tag stay absent instead of failing the
    // choice.
    alternative->setOptional(false);
    const int32_t status = decodeChild(dc, alternative, nullptr);
    if (status != 0) return status;
    if (alternative->isPresent()) {
      chosen = alternative;
      break;
    }
  }
  if (!chosen) return refuse(dc, DecodeReason::kUnexpectedTag);
  setInner(chosen);
  return remaining_ != 0 ? refuse(dc, DecodeReason::kContentLeftOver) : 0;
}

bool valueRulesOut(const Asn1Value& value, uint8_t identifier) {
  if (!value.isHolder()) return value.tagRulesOut(identifier);
  if (!value.isChoice() || value.isContextTagged() || value.isExplicit()) return false;
  // Both kinds of choice carry the choice flag but are unrelated classes, so the deferred kind
  // must be told apart before the static_cast below.
  if (const auto* deferred = dynamic_cast<const Asn1DeferredChoice*>(&value))
    return deferred->rulesOutAlternatives(identifier);
  const auto& choice = static_cast<const Asn1Choice&>(value);
  for (size_t i = 0; i < choice.alternativeCount(); ++i)
    if (!valueRulesOut(*choice.alternative(i), identifier)) return false;
  return true;
}

// An identifier of 0xA3 gives class and form 0xA0 and number 3; low bits of 0x1F mean the number
// follows in later octets, so the header is parsed. Both outputs may already be written when this
// returns false.
bool Asn1DeferredChoice::peekElementTag(int32_t* number, uint8_t* classAndForm) const {
  if (remaining_ <= 0) return false;
  // A short number is the identifier's own: the alternative it picks reads
  // (and reports) the rest of the header itself.
  *classAndForm = readCursor_[0] & 0xE0;
  *number = readCursor_[0] & 0x1F;
  if (*number != 0x1F) return true;
  ParsedHeader header;
  if (!Asn1Cursor(readCursor_, remaining_).peekHeader(&header)) return false;
  *number = header.number;
  return true;
}

int32_t Asn1DeferredChoice::decodeAlternative(DecodeContext& dc, Asn1Value* alternative) {
  alternative->setOptional(false);
  const int32_t status = decodeChild(dc, alternative, nullptr);
  if (status != 0) return status;
  if (!alternative->isPresent()) return refuse(dc, DecodeReason::kUnexpectedTag);
  // Reached only on success, so a failed decode leaves the former inner value in place.
  setInner(alternative);
  return remaining_ != 0 ? refuse(dc, DecodeReason::kContentLeftOver) : 0;
}

Asn1OpenType::~Asn1OpenType() { reset(); }

void Asn1OpenType::reset() {
  // The open type owns its inner value, unlike a choice, which points into its table.
  delete inner_;
  inner_ = nullptr;
}

void Asn1OpenType::adopt(std::unique_ptr<Asn1Value> v) {
  reset();
  inner_ = v.release();
}

Asn1Value* Asn1OpenType::makeInner(Asn1Value* context, DecodeOptions options) {
  reset();
  inner_ = (options.fullProfile() ? newFullProfileValue(context) : newValue(context)).release();
  if (inner_ && isOptional()) setPresent(true);
  return inner_;
}

int32_t Asn1OpenType::decodeContents(DecodeContext& dc, Asn1Value* context) {
  // Empty contents succeed without calling the factory.
  if (remaining_ == 0) return 0;
  if (!makeInner(context, dc.options)) return kNoFactoryValue;
  const int32_t status = decodeChild(dc, inner_, context);
  if (status != 0) return status;
  return remaining_ != 0 ? refuse(dc, DecodeReason::kContentLeftOver) : 0;
}

}  // namespace velt
