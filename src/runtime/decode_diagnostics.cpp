#include "runtime/decode_diagnostics.h"

#include <algorithm>
#include <cstddef>

#include "runtime/asn1_cursor.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_sequence.h"

namespace velt {

DiagnosticScope::DiagnosticScope(const uint8_t* input, size_t length)
    : input_(input), length_(length) {}

const char* decodeReasonWord(DecodeReason reason) {
  switch (reason) {
    case DecodeReason::kNone: return "";
    case DecodeReason::kTruncated: return "truncated";
    case DecodeReason::kTrailingOctets: return "trailing-octets";
    case DecodeReason::kLengthExceedsContainer: return "length-exceeds-container";
    case DecodeReason::kContentLeftOver: return "content-left-over";
    case DecodeReason::kMissingComponent: return "missing-component";
    case DecodeReason::kUnexpectedTag: return "unexpected-tag";
    case DecodeReason::kNonMinimalLength: return "non-minimal-length";
    case DecodeReason::kBadValue: return "bad-value";
    case DecodeReason::kTooDeep: return "too-deep";
  }
  return "";
}

namespace {

// The name of child among the components of a composite value, or nullptr
// when it is none of them.
const char* componentName(const ComponentList& list, const Asn1Value& child) {
  for (size_t i = 0; i < list.components.size(); ++i)
    if (list.components[i] == &child) return i < list.names.size() ? list.names[i] : "";
  return nullptr;
}

// Whether an optional child is absent at an element with this first
// identifier octet because its own tag (the wrapper's, when explicit) is
// another.
bool absentByTag(const Asn1Value& child, uint8_t identifier) {
  if (child.isExplicit()) {
    const Asn1Tag& wrapper = child.outerTag();
    return identifierRulesOut(identifier, wrapper.bits, wrapper.number, false);
  }
  return valueRulesOut(child, identifier);
}

// The name child has in parent: a component's or a CHOICE alternative's;
// nullptr for a list element or an unnamed value.
const char* nameIn(const Asn1Value& parent, const Asn1Value& child) {
  if (const auto* choice = dynamic_cast<const Asn1Choice*>(&parent))
    return componentName(choice->componentList(), child);
  if (dynamic_cast<const Asn1SequenceOf*>(&parent)) return nullptr;
  if (const auto* sequence = dynamic_cast<const Asn1Sequence*>(&parent))
    return componentName(sequence->componentList(), child);
  return nullptr;
}

TagSeen tagOf(const Asn1Tag& tag) {
  return TagSeen{static_cast<uint8_t>(tag.bits & 0xE0), tag.number};
}

// The tag of the element at p (its number as far as the header parses).
TagSeen tagAt(const uint8_t* p, int64_t n) {
  if (n <= 0) return TagSeen{};
  TagSeen found{static_cast<uint8_t>(p[0] & 0xE0), p[0] & 0x1F};
  ParsedHeader header;
  if (Asn1Cursor(p, n).peekHeader(&header)) found.number = header.number;
  return found;
}

void addTag(std::vector<TagSeen>& tags, TagSeen tag) {
  // The forms of one class and number are one tag to a reader.
  for (const TagSeen& t : tags)
    if ((t.classAndForm & 0xC0) == (tag.classAndForm & 0xC0) && t.number == tag.number) return;
  tags.push_back(tag);
}

// The tags an element at value's place may carry; none when any may (an
// open type, a wildcard).
void tagsTaken(const Asn1Value& value, std::vector<TagSeen>& out, int depth = 0) {
  if (depth > 8) return;
  if (value.isExplicit()) {
    addTag(out, tagOf(value.outerTag()));
    return;
  }
  if (value.isHolder() && !value.isContextTagged()) {
    if (const auto* deferred = dynamic_cast<const Asn1DeferredChoice*>(&value)) {
      // Its alternatives are made when chosen: the identifiers of one
      // octet that it does not rule out.
      const size_t first = out.size();
      for (int identifier = 0; identifier < 0xFF; ++identifier)
        if ((identifier & 0x1F) != 0x1F &&
            !deferred->rulesOutAlternatives(static_cast<uint8_t>(identifier)))
          addTag(out, TagSeen{static_cast<uint8_t>(identifier & 0xE0), identifier & 0x1F});
      std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                [](const TagSeen& a, const TagSeen& b) {
                  return (a.classAndForm & 0xC0) != (b.classAndForm & 0xC0)
                             ? (a.classAndForm & 0xC0) < (b.classAndForm & 0xC0)
                             : a.number < b.number;
                });
      return;
    }
    if (const auto* choice = dynamic_cast<const Asn1Choice*>(&value))
      for (size_t i = 0; i < choice->alternativeCount(); ++i)
        tagsTaken(*choice->alternative(i), out, depth + 1);
    return;
  }
  if (value.isWildcard()) return;
  addTag(out, tagOf(value.tag()));
}

}  // namespace

DiagnosticScope::Why DiagnosticScope::classify(const Asn1Value& value, const uint8_t* at,
                                               int64_t available) {
  const Pending pending = pending_;
  pending_ = Pending();
  Why why;
  // The element does not fit the n octets at p: cut by the end of the
  // input where it lies in an element so cut (or is the input's first),
  // else beyond its container.
  auto fits = [&](const uint8_t* p, int64_t n) {
    ParsedHeader header;
    if (Asn1Cursor(p, n).peekElement(&header)) return true;
    const Asn1Cursor::Shortfall shortfall = Asn1Cursor(p, n).shortfall();
    const bool inputEnd = p >= input_ && p + n == input_ + length_;
    if (!shortfall.lengthTooLarge && inputEnd && (cutDepth_ > 0 || p == input_)) {
      why.reason = DecodeReason::kTruncated;
      why.needed = shortfall.needed;
    } else {
      why.reason = DecodeReason::kLengthExceedsContainer;
    }
    return false;
  };
  // The element at p has tag (eitherForm: in either form) and fits.
  auto tagFits = [&](const Asn1Tag& tag, bool eitherForm, const uint8_t* p, int64_t n) {
    ParsedHeader header;
    const bool parsed = Asn1Cursor(p, n).peekHeader(&header);
    if (!classAndFormAccepted(p[0], tag.bits, eitherForm) || (parsed && header.number != tag.number)) {
      why.reason = DecodeReason::kUnexpectedTag;
      why.expected.push_back(tagOf(tag));
      why.found = tagAt(p, n);
      return false;
    }
    return fits(p, n);
  };
  if (!at) {
    why.reason = DecodeReason::kBadValue;
    return why;
  }
  // Not an octet of the element: an empty input, or nothing left of it.
  if (available <= 0) {
    (void)fits(at, 0);
    return why;
  }
  bool headerRead = true;
  if (value.isExplicit()) {
    headerRead = tagFits(value.outerTag(), false, at, available);
    if (headerRead) {
      ParsedHeader wrapper;
      (void)Asn1Cursor(at, available).peekHeader(&wrapper);
      const uint8_t* inner = at + wrapper.headerSize;
      const int64_t n = wrapper.length;
      const int64_t size = Asn1Cursor(inner, n).elementSize();
      if (n <= 0) {
        why.reason = DecodeReason::kMissingComponent;
        headerRead = false;
      } else if (value.isHolder()) {
        headerRead = fits(inner, n);
      } else {
        headerRead = value.isWildcard() ? fits(inner, n)
                                        : tagFits(value.tag(), value.isContextTagged(), inner, n);
      }
      if (headerRead && size != n) {
        why.reason = DecodeReason::kContentLeftOver;
        headerRead = false;
      }
    }
  } else if (value.isHolder() && !value.isContextTagged()) {
    headerRead = fits(at, available);
  } else if (value.isWildcard()) {
    headerRead = fits(at, available);
  } else {
    headerRead = tagFits(value.tag(), value.isContextTagged(), at, available);
  }
  if (!headerRead) return why;
  why.reason = pending.reason != DecodeReason::kNone ? pending.reason : DecodeReason::kBadValue;
  if (why.reason == DecodeReason::kUnexpectedTag && pending.value) {
    tagsTaken(*pending.value, why.expected);
    // The refused element may lie at the end of the input, with no octet
    // to show.
    const bool inside = pending.at >= input_ && pending.at < input_ + length_;
    if (inside) why.found = tagAt(pending.at, input_ + length_ - pending.at);
  }
  return why;
}

void DiagnosticScope::start(const uint8_t* at, int32_t code, Why why) {
  segments_.clear();
  code_ = code;
  offset_ = -1;
  if (at >= input_ && at <= input_ + length_) offset_ = at - input_;
  why_ = std::move(why);
}

bool DiagnosticScope::cutsAt(const uint8_t* at, int64_t available, ParsedHeader* header,
                             int32_t* contents) {
  DiagnosticScope* scope = this;
  if (available <= 0) return false;
  const uint8_t* end = scope->input_ + scope->length_;
  if (at < scope->input_ || at >= end || at + available != end) return false;
  if (at != scope->input_ && scope->cutDepth_ == 0) return false;
  const Asn1Cursor cursor(at, available);
  if (!cursor.peekHeader(header) || header->elementSize() <= available) return false;
  *contents = static_cast<int32_t>(available - header->headerSize);
  ++scope->cutDepth_;
  return true;
}

void DiagnosticScope::noteTruncated(const Asn1Value* parent, const Asn1Value& element,
                                    const uint8_t* at, int64_t needed) {
  --cutDepth_;
  pending_ = Pending();
  // The innermost element so cut starts the note; those around it go on
  // with it.
  if (why_.reason != DecodeReason::kTruncated || outermost_ != &element) {
    Why why;
    why.reason = DecodeReason::kTruncated;
    why.needed = needed;
    start(at, kMalformed, std::move(why));
  }
  if (parent) {
    appendSegment(*parent, element, at);
  } else {
    outermost_ = &element;
    outermostAt_ = at;
  }
}

void DiagnosticScope::noteChildFailure(const Asn1Value& parent, const Asn1Value& child,
                                       const uint8_t* at, int32_t status, DecodeReason reason) {
  // A note continues when the element now failing is the one the last
  // segment lay in; any other note is a former failure that was taken as an
  // absent optional component, and this failure starts again, unless
  //  - this is an optional component whose tag is not the element's: it is
  //    absent, which explains nothing;
  //  - the former note is of a component of the same parent at the same
  //    element, taken as absent: it tells why the element was not taken
  //    there, which the component now failing on its tag does not.
  if (outermost_ != &child) {
    if ((child.isOptional() && at < input_ + length_ && absentByTag(child, *at)) ||
        (outermost_ == &parent && outermostAt_ == at)) {
      pending_ = Pending();
      return;
    }
    Why why;
    if (reason != DecodeReason::kNone) {
      pending_ = Pending();
      why.reason = reason;
      if (reason == DecodeReason::kMissingComponent) why.component = nameIn(parent, child);
    } else {
      why = classify(child, at, parent.remaining());
    }
    start(at, status, std::move(why));
  } else {
    pending_ = Pending();
  }
  appendSegment(parent, child, at);
}

void DiagnosticScope::appendSegment(const Asn1Value& parent, const Asn1Value& child,
                                    const uint8_t* at) {
  outermost_ = &parent;
  outermostAt_ = at;
  // An open type's value and a holder's inner value have no name of their
  // own: the holder is named by its parent.
  if (parent.isHolder()) {
    if (!parent.isChoice()) return;
    if (const auto* deferred = dynamic_cast<const Asn1DeferredChoice*>(&parent)) {
      if (const char* name = deferred->chosenName()) segments_.push_back(Segment{name, 0});
      return;
    }
    const char* name = componentName(static_cast<const Asn1Choice&>(parent).componentList(), child);
    if (name) segments_.push_back(Segment{name, 0});
    return;
  }
  // Only on a failure, so the cost of finding the kind of parent is paid
  // only then. A list's failing element is not appended yet: its index is
  // the count so far.
  if (const auto* list = dynamic_cast<const Asn1SequenceOf*>(&parent)) {
    segments_.push_back(Segment{nullptr, list->decodedCount()});
    return;
  }
  if (const auto* sequence = dynamic_cast<const Asn1Sequence*>(&parent)) {
    const char* name = componentName(sequence->componentList(), child);
    if (name) segments_.push_back(Segment{name, 0});
  }
}

DecodeFailure DiagnosticScope::failure(const Asn1Value& root, int32_t code) {
  DecodeFailure out;
  const Why* why = &why_;
  Why rootWhy;
  if (outermost_ != &root) {
    out.code = code;
    out.offset = 0;
    rootWhy = classify(root, input_, static_cast<int64_t>(length_));
    why = &rootWhy;
  } else {
    out.code = code_;
    out.offset = offset_;
    for (size_t i = segments_.size(); i-- > 0;) {
      const Segment& s = segments_[i];
      if (s.name) {
        if (!out.path.empty()) out.path += '.';
        out.path += s.name;
      } else {
        out.path += '[';
        out.path += std::to_string(s.index);
        out.path += ']';
      }
    }
  }
  out.reason = why->reason;
  out.needed = why->needed;
  if (why->component) out.component = why->component;
  out.expected = why->expected;
  out.found = why->found;
  return out;
}

}  // namespace velt
