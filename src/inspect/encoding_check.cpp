#include "inspect/encoding_check.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <vector>

#include "inspect/syntax_rules.h"
#include "inspect/utf8.h"
#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "primitives/asn1_object_id.h"
#include "primitives/asn1_scalar.h"
#include "primitives/asn1_string.h"
#include "primitives/asn1_time.h"
#include "primitives/time_text.h"
#include "runtime/asn1_cursor.h"
#include "runtime/asn1_errors.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_sequence.h"
#include "runtime/asn1_tag.h"

namespace velt::inspect {
namespace {

// The instants of 0000-01-01T00:00:00Z and 10000-01-01T00:00:00Z.
constexpr int64_t kFirstContractSecond = -62167219200;
constexpr int64_t kEndContractSecond = 253402300800;

// The universal type of a leaf whose element carries another class's tag
// (an implicitly tagged value), told by the tree's class; 0 when the tree
// does not say (an octet string, a wildcard).
int32_t universalTypeOf(const Asn1Value& value) {
  if (dynamic_cast<const Asn1Integer*>(&value)) return 2;
  if (dynamic_cast<const Asn1BitString*>(&value)) return 3;
  if (dynamic_cast<const Asn1Boolean*>(&value)) return 1;
  if (dynamic_cast<const Asn1ObjectId*>(&value)) return 6;
  if (dynamic_cast<const Asn1UtcTime*>(&value)) return 23;
  if (dynamic_cast<const Asn1GeneralizedTime*>(&value)) return 24;
  if (!dynamic_cast<const Asn1String*>(&value)) return 0;
  if (dynamic_cast<const Asn1IA5String*>(&value)) return kTagIa5String;
  if (dynamic_cast<const Asn1PrintableString*>(&value)) return kTagPrintableString;
  if (dynamic_cast<const Asn1UTF8String*>(&value)) return kTagUtf8String;
  if (dynamic_cast<const Asn1VisibleString*>(&value)) return kTagVisibleString;
  if (dynamic_cast<const Asn1NumericString*>(&value)) return kTagNumericString;
  if (dynamic_cast<const Asn1BMPString*>(&value)) return kTagBmpString;
  if (dynamic_cast<const Asn1UniversalString*>(&value)) return kTagUniversalString;
  return 0;
}

// PrintableString's characters, one flag per octet.
struct PrintableSet {
  bool in[256] = {};
  constexpr PrintableSet() {
    for (int c = 'A'; c <= 'Z'; ++c) in[c] = true;
    for (int c = 'a'; c <= 'z'; ++c) in[c] = true;
    for (int c = '0'; c <= '9'; ++c) in[c] = true;
    for (char c : {' ', '\'', '(', ')', '+', ',', '-', '.', '/', ':', '=', '?'})
      in[static_cast<unsigned char>(c)] = true;
  }
};
constexpr PrintableSet kPrintable;

bool isPrintable(uint8_t c) { return kPrintable.in[c]; }

// The first octet of n at p that fails test, or -1.
template <typename Test>
int64_t firstFailing(const uint8_t* p, int64_t n, Test test) {
  for (int64_t i = 0; i < n; ++i)
    if (!test(p[i])) return i;
  return -1;
}

std::string octetText(uint8_t c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "0x%02x", c);
  return buffer;
}

// X.690's order of a SET OF's encodings: as octet strings, the shorter
// padded with zero octets at its end.
int compareAsPadded(const uint8_t* a, int64_t an, const uint8_t* b, int64_t bn) {
  const int64_t common = an < bn ? an : bn;
  const int c = std::memcmp(a, b, static_cast<size_t>(common));
  if (c != 0) return c;
  const uint8_t* rest = an > bn ? a + common : b + common;
  const int64_t restSize = an > bn ? an - common : bn - common;
  for (int64_t i = 0; i < restSize; ++i)
    if (rest[i] != 0) return an > bn ? 1 : -1;
  return 0;
}

// What the walk needs to know of a value's class. It depends on the class
// alone, and a failing dynamic_cast searches the whole hierarchy, so the
// facts are found once per class for the process: kept in a table of
// slots that is filled lock-free and never emptied (its entries are as
// many as the classes a walk meets, a few dozen).
struct ClassFacts {
  const std::type_info* type = nullptr;
  bool sequence = false;  // an Asn1Sequence, whose components are walked
  bool list = false;      // an Asn1SequenceOf
  bool set = false;       // an Asn1SetOf
  bool deferredChoice = false;
  int32_t universal = 0;  // universalTypeOf
  Composite composite = Composite::kOther;
};

constexpr size_t kClassSlots = 512;  // a power of two
std::atomic<const ClassFacts*> gClassSlots[kClassSlots];

ClassFacts classFacts(const Asn1Value& value) {
  ClassFacts facts;
  facts.type = &typeid(value);
  const auto* sequence = dynamic_cast<const Asn1Sequence*>(&value);
  facts.sequence = sequence != nullptr;
  facts.list = dynamic_cast<const Asn1SequenceOf*>(&value) != nullptr;
  facts.set = dynamic_cast<const Asn1SetOf*>(&value) != nullptr;
  facts.deferredChoice = dynamic_cast<const Asn1DeferredChoice*>(&value) != nullptr;
  facts.universal = universalTypeOf(value);
  if (sequence) facts.composite = SyntaxRules::classify(*sequence, facts.list);
  return facts;
}

ClassFacts factsOf(const Asn1Value& value) {
  const std::type_info* type = &typeid(value);
  const size_t h = static_cast<size_t>((reinterpret_cast<uintptr_t>(type) >> 3) * 2654435761u);
  for (size_t i = 0; i < kClassSlots; ++i) {
    std::atomic<const ClassFacts*>& slot = gClassSlots[(h + i) & (kClassSlots - 1)];
    const ClassFacts* known = slot.load(std::memory_order_acquire);
    if (!known) {
      auto made = std::make_unique<ClassFacts>(classFacts(value));
      if (slot.compare_exchange_strong(known, made.get(), std::memory_order_acq_rel))
        return *made.release();
      // Another thread filled the slot first: known is its entry.
    }
    if (known->type == type) return *known;
  }
  return classFacts(value);  // every slot taken: found again each time
}

class Walk final : public DeviationNotes {
 public:
  Walk(const EncodingOrigin& origin, DeviationLog& log, WalkFindings* findings)
      : origin_(origin), log_(log), rules_(findings) {}

  void run(const Asn1Value& root) {
    visit(root, origin_.data, origin_.data + origin_.size);
  }

  void note(std::string_view code, const uint8_t* at, std::string message) override {
    log_.add(code, log_.listed(code) ? pathText() : std::string(), offsetOf(at), std::move(message));
  }
  int64_t offsetOf(const uint8_t* at) const override { return origin_.offset + (at - origin_.data); }
  void noteAtElement(std::string_view code, size_t element, const uint8_t* at,
                     std::string message) override {
    const size_t outer = mark();
    appendIndex(element);
    note(code, at, std::move(message));
    backTo(outer);
  }
  // note, with the message made only when the deviation will be listed: a
  // departure repeated in every element of a long list is counted alone.
  template <typename Message>
  void noteMade(std::string_view code, const uint8_t* at, Message make) {
    if (log_.listed(code))
      note(code, at, make());
    else
      log_.add(code, std::string(), offsetOf(at), std::string());
  }

 private:
  // Visits value as decoded from the element at at; the place's size is
  // negative when the octets there are not what the tree took.
  ElementPlace visit(const Asn1Value& value, const uint8_t* at, const uint8_t* end);
  // A one-octet identifier and a short length are DER's own forms: most
  // headers are told apart from the others at once.
  void checkHeader(const ParsedHeader& header, const uint8_t* at) {
    if (header.identifierSize != 1 || header.lengthOctet >= 0x80) checkLongHeader(header, at);
  }
  void checkLongHeader(const ParsedHeader& header, const uint8_t* at);
  void visitComponents(const Asn1Sequence& sequence, const ClassFacts& facts,
                       const uint8_t* contents, int64_t length, const uint8_t* own);
  // type: the universal type the element is of (0 when unknown).
  void checkLeaf(int32_t type, const ParsedHeader& header, const uint8_t* own);
  void checkTime(int32_t type, const uint8_t* text, int64_t n, const uint8_t* own);

  // The path is kept as the segments down to the element the walk stands
  // on, and made text only for a deviation.
  struct Segment {
    const char* name;  // nullptr: a list's element
    size_t index;
  };
  void appendName(const char* name) {
    if (name) push(Segment{name, 0});
  }
  void appendIndex(size_t i) { push(Segment{nullptr, i}); }
  size_t mark() const { return depth_; }
  void backTo(size_t mark) { depth_ = mark; }
  // The walk is as deep as the decode, which kMaxNestingDepth bounds, and
  // adds at most two segments a level; deeper ones would be left out.
  void push(const Segment& segment) {
    if (depth_ < kMostSegments) segments_[depth_] = segment;
    ++depth_;
  }
  std::string pathText() const {
    std::string path = inspect::pathText(origin_.path);
    for (size_t i = 0; i < depth_ && i < kMostSegments; ++i) {
      const Segment& segment = segments_[i];
      if (segment.name) {
        if (!path.empty()) path += '.';
        path += segment.name;
      } else {
        path += '[';
        path += std::to_string(segment.index);
        path += ']';
      }
    }
    return path;
  }
  // A holder is named by its parent; a CHOICE adds its chosen
  // alternative's name, an open type nothing.
  void appendAlternative(const Asn1Value& holder) {
    if (!holder.isChoice()) return;
    if (factsOf(holder).deferredChoice) {
      appendName(static_cast<const Asn1DeferredChoice&>(holder).chosenName());
      return;
    }
    const auto& choice = static_cast<const Asn1Choice&>(holder);
    const int i = choice.chosenIndex();
    const NameList& names = choice.componentList().names;
    if (i >= 0 && static_cast<size_t>(i) < names.size()) appendName(names[static_cast<size_t>(i)]);
  }

  const EncodingOrigin& origin_;
  DeviationLog& log_;
  SyntaxRules rules_;
  static constexpr size_t kMostSegments = 2 * (kMaxNestingDepth + 2);
  Segment segments_[kMostSegments];
  size_t depth_ = 0;
};

void Walk::checkLongHeader(const ParsedHeader& header, const uint8_t* at) {
  if (header.lengthOctet == 0x80) {
    note(deviation::kIndefiniteLength, at, "the indefinite length form, which DER does not have");
  } else {
    const int32_t lengthOctets = header.headerSize - header.identifierSize;
    const int needed = lengthFieldSize(header.length);
    if (lengthOctets > needed)
      noteMade(deviation::kBerLength, at, [&] {
        return "the length " + std::to_string(header.length) + " in " +
               std::to_string(lengthOctets) + " octets where DER writes " + std::to_string(needed);
      });
  }
  if (header.identifierSize > identifierSize(header.number))
    note(deviation::kBerIdentifier, at,
         "the tag number " + std::to_string(header.number) + " in " +
             std::to_string(header.identifierSize) + " identifier octets where DER writes " +
             std::to_string(identifierSize(header.number)));
}

ElementPlace Walk::visit(const Asn1Value& value, const uint8_t* at, const uint8_t* end) {
  ElementPlace place;
  place.at = at;
  place.size = -1;
  ParsedHeader header;
  if (!Asn1Cursor(at, end - at).peekElement(&header)) return place;
  place.size = header.elementSize();
  place.own = at;
  place.ownSize = place.size;
  if (value.isExplicit()) {
    checkHeader(header, at);
    place.own = at + header.headerSize;
    if (!Asn1Cursor(place.own, header.length).peekElement(&header)) {
      place.size = -1;
      return place;
    }
    place.ownSize = header.elementSize();
  }
  if (value.isHolder()) {
    const Asn1Value* inner = static_cast<const Asn1Holder&>(value).inner();
    if (!inner) return place;
    const uint8_t* innerAt = place.own;
    const uint8_t* innerEnd = place.own + place.ownSize;
    if (value.isContextTagged() && !value.isExplicit()) {
      checkHeader(header, place.own);
      innerAt = place.own + header.headerSize;
      innerEnd = innerAt + header.length;
    }
    const size_t outer = mark();
    appendAlternative(value);
    visit(*inner, innerAt, innerEnd);
    backTo(outer);
    return place;
  }
  // The element must carry the value's own tag (a wildcard takes any):
  // octets that do not are not what the tree was read from, and the walk
  // tells nothing about them.
  if (!value.isWildcard() &&
      (header.number != value.tagNumber() ||
       (header.identifier & 0xC0) != (value.tag().bits & 0xC0))) {
    place.size = -1;
    return place;
  }
  checkHeader(header, place.own);
  if (!value.isConstructed()) {
    // A universal element says its type itself; the class says it only for
    // an implicitly tagged one.
    const int32_t type = (header.identifier & 0xC0) == 0 ? header.number : factsOf(value).universal;
    checkLeaf(type, header, place.own);
    return place;
  }
  const ClassFacts facts = factsOf(value);
  if (facts.sequence) {
    visitComponents(static_cast<const Asn1Sequence&>(value), facts, place.own + header.headerSize, header.length,
                    place.own);
  }
  return place;
}

void Walk::visitComponents(const Asn1Sequence& sequence, const ClassFacts& facts,
                           const uint8_t* contents, int64_t length, const uint8_t* own) {
  const bool list = facts.list;
  const bool set = facts.set;
  const ComponentList& components = sequence.componentList();
  const uint8_t* p = contents;
  const uint8_t* const end = contents + length;
  const uint8_t* previous = nullptr;
  int64_t previousSize = 0;
  const Composite kind = facts.composite;
  for (size_t i = 0; i < components.components.size(); ++i) {
    const Asn1Value* child = components.components[i];
    if (!list && !child->isPresent()) continue;
    const size_t outer = mark();
    if (list)
      appendIndex(i);
    else
      appendName(i < components.names.size() ? components.names[i] : "");
    const ElementPlace place = visit(*child, p, end);
    if (place.size < 0) {
      // The octets are not what the tree says: nothing more is told here.
      backTo(outer);
      return;
    }
    if (set && previous && compareAsPadded(previous, previousSize, p, place.size) > 0)
      noteMade(deviation::kSetOrder, p, [&] {
        return "element [" + std::to_string(i) + "] sorts before element [" +
               std::to_string(i - 1) + "]: DER orders a SET OF by the elements' encodings";
      });
    if (kind != Composite::kOther) rules_.component(kind, sequence, i, *child, place, *this);
    backTo(outer);
    previous = p;
    previousSize = place.size;
    p += place.size;
  }
  if (kind != Composite::kOther) rules_.compositeEnd(kind, *this);
  // A list that handed its elements to a reader as it decoded them holds
  // none now: the reader checked each one then (extension_inspector.cpp).
  if (list && components.components.size() == 0 &&
      static_cast<const Asn1SequenceOf&>(sequence).handedOverCount() == 0)
    rules_.emptyList(static_cast<const Asn1SequenceOf&>(sequence), own, *this);
}

void Walk::checkTime(int32_t type, const uint8_t* text, int64_t n, const uint8_t* own) {
  const bool generalized = type == 24;
  const int64_t digits = generalized ? 14 : 12;
  const bool der = n == digits + 1 && text[n - 1] == 'Z' &&
                   firstFailing(text, digits, [](uint8_t c) { return c >= '0' && c <= '9'; }) < 0;
  const std::string written(reinterpret_cast<const char*>(text), static_cast<size_t>(n));
  if (!der)
    note(deviation::kTimeFormat, own,
         "\"" + written + "\": DER writes " + (generalized ? "YYYYMMDDHHMMSSZ" : "YYMMDDHHMMSSZ"));
  TimeTextReading reading;
  if (readTimeText(text, static_cast<size_t>(n), generalized, &reading) &&
      (reading.unixSeconds < kFirstContractSecond || reading.unixSeconds >= kEndContractSecond))
    note(deviation::kTimeRange, own,
         "\"" + written + "\" lies outside the years 0000 to 9999 and is written as null");
}

void Walk::checkLeaf(int32_t type, const ParsedHeader& header, const uint8_t* own) {
  if (header.identifier & kConstructed) {
    note(deviation::kConstructedForm, own, "a primitive type in constructed form");
    return;
  }
  const uint8_t* c = own + header.headerSize;
  const int64_t n = header.length;
  switch (type) {
    case 1:
      if (n == 1 && c[0] != 0x00 && c[0] != 0xFF)
        note(deviation::kBooleanEncoding, own, "TRUE as " + octetText(c[0]) + ": DER writes 0xff");
      break;
    case 2:
    case 10:
      if (n >= 2 && ((c[0] == 0x00 && !(c[1] & 0x80)) || (c[0] == 0xFF && (c[1] & 0x80))))
        noteMade(deviation::kNonMinimalInteger, own, [&] {
          return "the value in " + std::to_string(n) + " octets, the first of which says nothing";
        });
      break;
    case 3:
      if (n >= 1) {
        const int unused = c[0];
        if (unused > 7 || (n == 1 && unused != 0))
          note(deviation::kBitStringPadding, own,
               "an unused-bit count of " + std::to_string(unused) +
                   (n == 1 ? " in an empty BIT STRING" : ""));
        else if (unused != 0 && (c[n - 1] & ((1u << unused) - 1u)) != 0)
          note(deviation::kBitStringPadding, own,
               "the " + std::to_string(unused) + " unused bits are not zero");
      }
      break;
    case 6:
      for (int64_t i = 0; i < n; ++i)
        if (c[i] == 0x80 && (i == 0 || !(c[i - 1] & 0x80))) {
          note(deviation::kNonMinimalOid, own, "an arc with a leading 0x80 octet");
          break;
        }
      break;
    case kTagIa5String: {
      const int64_t i = firstFailing(c, n, [](uint8_t x) { return x < 0x80; });
      if (i >= 0) note(deviation::kIa5NonAscii, own, "octet " + octetText(c[i]) + " at " + std::to_string(i));
      break;
    }
    case kTagPrintableString: {
      const int64_t i = firstFailing(c, n, isPrintable);
      if (i >= 0)
        note(deviation::kPrintableCharset, own,
             "octet " + octetText(c[i]) + " at " + std::to_string(i) + " is no PrintableString character");
      break;
    }
    case kTagNumericString: {
      const int64_t i = firstFailing(c, n, [](uint8_t x) { return (x >= '0' && x <= '9') || x == ' '; });
      if (i >= 0) note(deviation::kStringCharset, own, "octet " + octetText(c[i]) + " in a NumericString");
      break;
    }
    case kTagVisibleString: {
      const int64_t i = firstFailing(c, n, [](uint8_t x) { return x >= 0x20 && x <= 0x7E; });
      if (i >= 0) note(deviation::kStringCharset, own, "octet " + octetText(c[i]) + " in a VisibleString");
      break;
    }
    case kTagUtf8String: {
      const std::string_view text(reinterpret_cast<const char*>(c), static_cast<size_t>(n));
      if (wellFormedUtf8Length(text) != text.size()) note(deviation::kStringCharset, own, "a UTF8String that is not well-formed UTF-8");
      break;
    }
    case kTagBmpString:
      if (n % 2 != 0) {
        note(deviation::kStringCharset, own, "a BMPString of an odd number of octets");
      } else {
        // UCS-2: the surrogates' units stand for no character.
        for (int64_t i = 0; i < n; i += 2)
          if ((c[i] & 0xF8) == 0xD8) {
            note(deviation::kStringCharset, own, "a BMPString with a surrogate unit at " + std::to_string(i));
            break;
          }
      }
      break;
    case kTagUniversalString:
      if (n % 4 != 0) {
        note(deviation::kStringCharset, own, "a UniversalString whose length is no multiple of 4");
      } else {
        for (int64_t i = 0; i < n; i += 4) {
          const uint32_t point = static_cast<uint32_t>(c[i]) << 24 | static_cast<uint32_t>(c[i + 1]) << 16 |
                                 static_cast<uint32_t>(c[i + 2]) << 8 | c[i + 3];
          if (point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            note(deviation::kStringCharset, own,
                 "a UniversalString with no character at " + std::to_string(i));
            break;
          }
        }
      }
      break;
    case 23:
    case 24:
      checkTime(type, c, n, own);
      break;
    default:
      break;
  }
}

}  // namespace

void checkEncoding(const Asn1Value& root, const EncodingOrigin& origin, DeviationLog& log,
                   WalkFindings* findings) {
  Walk(origin, log, findings).run(root);
}

std::string pathText(const RootPath& path) {
  std::string text(path.head);
  if (path.element >= 0) {
    text += '[';
    text += std::to_string(path.element);
    text += ']';
  }
  if (!path.tail.empty()) {
    if (!text.empty()) text += '.';
    text += path.tail;
  }
  if (!path.list.empty()) {
    // A list inside a list's element starts with the element's index.
    if (!text.empty() && path.list[0] != '[') text += '.';
    text += path.list;
  }
  if (path.listElement >= 0) {
    text += '[';
    text += std::to_string(path.listElement);
    text += ']';
  }
  return text;
}

void nameToBeSigned(std::string& path, std::string_view name) {
  // The signed wrapper names its first component generically; in a
  // certificate it is the tbsCertificate.
  constexpr std::string_view kSigned = "signed";
  if (path.compare(0, kSigned.size(), kSigned) == 0 &&
      (path.size() == kSigned.size() || path[kSigned.size()] == '.'))
    path.replace(0, kSigned.size(), name);
}

}  // namespace velt::inspect
