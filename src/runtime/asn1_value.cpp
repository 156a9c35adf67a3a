#include "runtime/asn1_value.h"

#include <cstring>
#include <vector>

#include "runtime/asn1_cursor.h"
#include "runtime/asn1_holder.h"
#include "runtime/decode_diagnostics.h"
#include "runtime/decode_profile.h"
#include "runtime/element_spans.h"
#include "runtime/fast_tls.h"

namespace velt {

namespace {

// One level deeper in a decode for the guard's lifetime, however it ends
// (a decode may throw bad_alloc): every decodeChild counts one, so a
// hostile input that nests through open types stops at kMaxNestingDepth
// instead of exhausting the stack.
class DepthGuard {
 public:
  explicit DepthGuard(DecodeContext& dc) : dc_(dc) { ++dc_.depth; }
  ~DepthGuard() { --dc_.depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  bool exceeded() const { return dc_.depth > kMaxNestingDepth; }

 private:
  DecodeContext& dc_;
};

const char kMarker[] = "-----";
constexpr int kMarkerLength = 5;

bool isMarkerAt(const uint8_t* text, int64_t pos) {
  return std::memcmp(text + pos, kMarker, kMarkerLength) == 0;
}

// Finds the body between the first and the last armour line. Every position
// stays inside [0, length), whatever the text holds.
int32_t findArmourBody(const uint8_t* text, int64_t length, int64_t* bodyStart,
                       int64_t* bodyEnd) {
  int64_t s = kMarkerLength;
  int64_t e = length;
  if (e < s) return kArmourNotFound;
  auto stepBack = [&]() {
    while (e > s) {
      --e;
      if (text[e] == '-') break;
    }
  };
  // e stands on the last '-' of a marker; five back, the marker is the five
  // octets after e.
  stepBack();
  e -= kMarkerLength;
  if (e < s || !isMarkerAt(text, e + 1)) return kArmourNotFound;
  stepBack();
  e -= kMarkerLength;
  if (e < s || !isMarkerAt(text, e + 1)) return kArmourNotFound;
  while (s < e) {
    ++s;
    if (text[s] == '-') break;
  }
  s += kMarkerLength;
  if (e < s || !isMarkerAt(text, s - kMarkerLength)) return kArmourNotFound;
  *bodyStart = s;
  *bodyEnd = e;
  return 0;
}

}  // namespace

DecodeContext DecodeContext::ofScopes(DecodeOptions options, int32_t depth) {
  DecodeContext dc;
  dc.options = options;
  dc.depth = depth;
  dc.spans = ElementSpanScope::active();
  return dc;
}

int32_t Asn1Value::computeLength() {
  if (isExplicit()) outerTag_.length = tag_.headerSize() + tag_.length;
  return encodedLength(kFormatBinary, 0, 0, 64);
}

void Asn1Value::setContextTag(int32_t n, bool isExplicit) {
  setExplicit(isExplicit);
  if (isExplicit) {
    outerTag_.number = static_cast<uint16_t>(n);
    outerTag_.bits = kClassContext | kConstructed;
    outerTag_.length = tag_.headerSize() + tag_.length;
  } else {
    tag_.number = static_cast<uint16_t>(n);
    tag_.bits |= kClassContext;
  }
}

int32_t Asn1Value::contentLength() const {
  if (isHolder()) {
    const Asn1Value* inner = static_cast<const Asn1Holder*>(this)->inner();
    return inner ? inner->contentLength() : 0;
  }
  return tag_.length;
}

int32_t Asn1Value::refuse(const DecodeContext& dc, DecodeReason reason) const {
  if (dc.diagnostics) dc.diagnostics->noteFault(reason, *this, readCursor_);
  return kMalformed;
}

template <bool kOuter>
VELT_CURSOR_INLINE int32_t Asn1Value::readHeaderInline(int64_t available, int32_t* total,
                                                       DecodeOptions options) {
  if (available <= 0) return kMalformed;
  Asn1Tag& h = kOuter ? outerTag_ : tag_;
  const bool wildcard = !kOuter && isWildcard();
  const uint8_t identifier = readCursor_[0];
  // An implicitly tagged value may arrive in constructed form as well.
  if (!wildcard && !classAndFormAccepted(identifier, h.bits, !kOuter && isContextTagged()))
    return kUnexpectedTag;
  ParsedHeader parsed;
  if (!Asn1Cursor(readCursor_, available).peekHeader(&parsed)) return kMalformed;
  if (!wildcard && parsed.number != h.number) return kUnexpectedTag;
  if (parsed.elementSize() > available) return kMalformed;
  if (wildcard) {
    // The record profile does not keep the class: a wildcard re-encodes with
    // the universal class. The full profile keeps it.
    tag_.number = static_cast<uint16_t>(parsed.number);
    if (identifier & kConstructed) setConstructed(true);
    if (options.fullProfile()) tag_.bits |= static_cast<uint8_t>(identifier & 0xC0);
  }
  if (total) *total = parsed.headerSize + parsed.length;
  h.length = parsed.length;
  readCursor_ += parsed.headerSize;
  return 0;
}

int32_t Asn1Value::readHeader(int64_t available, bool outer, int32_t* total,
                              DecodeOptions options) {
  return outer ? readHeaderInline<true>(available, total, options)
               : readHeaderInline<false>(available, total, options);
}

void Asn1Value::writeHeader(bool outer) {
  const Asn1Tag& h = outer ? outerTag_ : tag_;
  writeCursor_ += writeTagHeader(writeCursor_, h.number, h.length, h.bits);
}

int32_t Asn1Value::tlvSizeAtCursor(int64_t available) const {
  const int64_t size = Asn1Cursor(readCursor_, available).elementSize();
  return size < 0 ? kMalformed : static_cast<int32_t>(size);
}

int32_t Asn1Value::encodedLength(int form, int32_t headerLength, int32_t footerLength,
                                 int32_t lineLength) const {
  if (form == kFormatAuto) return kNoTextDecoder;
  if (form == kFormatArmoured || form == kFormatText) {
    const int32_t n = encodedLength(kFormatBinary, 0, 0, 64);
    const int32_t q = 4 * ((n + 2) / 3);
    const int32_t breaks = lineLength >= 1 ? q / lineLength : 0;
    return q + breaks + headerLength + footerLength + 1;
  }
  int32_t size;
  if (isHolder()) {
    const Asn1Value* inner = static_cast<const Asn1Holder*>(this)->inner();
    if (!inner) return 0;  // nothing inside: no header either
    size = inner->encodedLength(form, 0, 0, 64);
    if (isContextTagged() && !isExplicit()) size += tag_.headerSize();
  } else {
    size = tag_.headerSize() + tag_.length;
  }
  if (isExplicit()) size += outerTag_.headerSize();
  return size;
}

int32_t Asn1Value::encode(uint8_t* out, int form, TextCodec textEncoder, const char* header,
                          const char* footer, int32_t lineLength) {
  if (form == kFormatArmoured || form == kFormatText) {
    if (!textEncoder) return kNoTextDecoder;
    const int32_t n = encodedLength(kFormatBinary, 0, 0, 64);
    std::vector<uint8_t> binary(static_cast<size_t>(n), 0);
    encode(binary.data(), kFormatBinary);
    const int32_t room = 4 * ((n + 2) / 3) + 1;
    std::vector<uint8_t> work(static_cast<size_t>(room), 0);
    int32_t produced = room;
    (void)textEncoder(binary.data(), n, work.data(), &produced);
    // Only whole groups of four count, and never more than the work buffer.
    int32_t t = produced < 0 ? 0 : (produced > room ? room : produced);
    t -= t % 4;
    const size_t headerLength = header ? std::strlen(header) : 0;
    const size_t footerLength = footer ? std::strlen(footer) : 0;
    uint8_t* p = out;
    if (headerLength) std::memcpy(p, header, headerLength);
    p += headerLength;
    const uint8_t* q = work.data();
    int32_t left = t;
    if (lineLength >= 1) {
      while (left > lineLength) {
        std::memcpy(p, q, static_cast<size_t>(lineLength));
        p += lineLength;
        q += lineLength;
        left -= lineLength;
        *p++ = '\n';
      }
    }
    std::memcpy(p, q, static_cast<size_t>(left));
    p += left;
    if (footerLength) std::memcpy(p, footer, footerLength);
    p += footerLength;
    *p = 0;
    return 0;
  }
  writeCursor_ = out;
  if (isHolder() && !static_cast<const Asn1Holder*>(this)->inner()) return 0;
  if (isExplicit()) writeHeader(true);
  if (isHolder()) {
    if (isContextTagged()) {
      // A tagged holder's contents are a whole element: constructed form.
      writeCursor_ += writeTagHeader(writeCursor_, tag_.number, tag_.length,
                                     static_cast<uint8_t>(tag_.bits | kConstructed));
    }
    encodeContents();
  } else {
    writeHeader(false);
    encodeContents();
  }
  return 0;
}

int32_t Asn1Value::writeChild(Asn1Value* child) {
  child->encode(writeCursor_, kFormatBinary);
  const int32_t n = child->encodedLength(kFormatBinary, 0, 0, 64);
  writeCursor_ += n;
  return n;
}

int32_t Asn1Value::decodeAtDepth(const uint8_t* data, int32_t length, int32_t depth) {
  DecodeContext dc = DecodeContext::ofScopes(kRecordProfile, depth);
  if (depth < 0 || depth > kMaxNestingDepth) return refuse(dc, DecodeReason::kTooDeep);
  return decode(dc, data, length);
}

int32_t Asn1Value::decode(DecodeContext& dc, const uint8_t* data, int32_t length) {
  if (!data) return kMalformed;
  return decodeBinary(dc, data, length);
}

int32_t Asn1Value::decode(const uint8_t* data, int32_t length, TextCodec textDecoder,
                          int format) {
  if (format == kFormatAuto) {
    if (length > 20 && data && std::memcmp(data, kMarker, kMarkerLength) == 0) {
      format = kFormatArmoured;
    } else {
      if (decode(data, length, nullptr, kFormatBinary) == 0) return 0;
      return decode(data, length, textDecoder, kFormatText);
    }
  }
  DecodeContext dc = DecodeContext::ofScopes(kRecordProfile);
  if (format != kFormatArmoured && format != kFormatText) {
    if (!data) return kMalformed;
    return decodeBinary(dc, data, length);
  }
  const uint8_t* text = data;
  int64_t textLength = length;
  if (format == kFormatArmoured) {
    if (!data || length < 0) return kArmourNotFound;
    int64_t start = 0;
    int64_t end = 0;
    const int32_t status = findArmourBody(data, length, &start, &end);
    if (status != 0) return status;
    text = data + start;
    textLength = end - start;
  }
  if (!textDecoder) return kNoTextDecoder;
  if (!text || textLength < 0) return kMalformed;
  std::vector<uint8_t> work(static_cast<size_t>(textLength), 0);
  int32_t produced = static_cast<int32_t>(textLength);
  const int32_t status =
      textDecoder(text, static_cast<int32_t>(textLength), work.data(), &produced);
  if (status != 0) return status;
  if (produced < 0 || produced > textLength) return kMalformed;
  return decodeBinary(dc, work.data(), produced);
}

int32_t Asn1Value::decodeBinary(DecodeContext& dc, const uint8_t* data, int32_t length) {
  readCursor_ = data;
  int64_t available = length;
  int32_t status;
  int32_t total = 0;  // the whole element's size, its explicit wrapper included
  if (isExplicit()) {
    status = readHeader(available, true, &total, dc.options);
    if (status != 0) return status;
    available = outerTag_.length;
  }
  if (!isHolder()) {
    status = readHeader(available, false, isExplicit() ? nullptr : &total, dc.options);
    if (status != 0) {
      ParsedHeader header;
      int32_t contents = 0;
      if (status == kMalformed && !isExplicit() && dc.diagnostics &&
          dc.diagnostics->cutsAt(data, available, &header, &contents))
        return decodeCut(dc, nullptr, nullptr, header, contents);
      return status;
    }
    remaining_ = tag_.length;
  } else {
    const int32_t size = tlvSizeAtCursor(available);
    if (size < 0) return kMalformed;
    remaining_ = size;
    if (!isExplicit()) total = size;
  }
  status = decodeContents(dc, nullptr);
  if (status != 0) return status;
  if (dc.spans) dc.spans->noteDecoded(*this, data, total);
  return 0;
}

int32_t Asn1Value::decodeChild(DecodeContext& dc, Asn1Value* child, Asn1Value* context) {
  const bool optional = child->isOptional();
  if (remaining_ <= 0) {
    if (remaining_ < 0) return kMalformed;
    if (!optional) {
      if (dc.diagnostics)
        dc.diagnostics->noteChildFailure(*this, *child, readCursor_, kMalformed,
                                         DecodeReason::kMissingComponent);
      return kMalformed;
    }
    child->setPresent(false);
    return 0;
  }
  // A plain component has a header of its own and no wrapper; holders and
  // explicitly tagged components take the general road below.
  const bool plain = !child->isHolder() && !child->isExplicit();
  // An optional component whose tag cannot be the element's is absent: the
  // outcome of trying it, without the try. CHOICE alternatives mostly end
  // here.
  if (optional && plain && child->tagRulesOut(readCursor_[0])) {
    child->setPresent(false);
    return 0;
  }
  DepthGuard depth(dc);
  int32_t consumed = 0;
  int32_t status = kMalformed;
  if (!depth.exceeded()) {
    child->readCursor_ = readCursor_;
    if (plain) {
      status = child->readHeaderInline<false>(remaining_, &consumed, dc.options);
      if (status == 0) child->remaining_ = child->tag_.length;
    } else if (child->isHolder() && !child->isExplicit() && !child->isContextTagged()) {
      // An untagged holder reads the element itself.
      const int64_t size = Asn1Cursor(readCursor_, remaining_).elementSize();
      status = size < 0 ? kMalformed : 0;
      child->remaining_ = consumed = size < 0 ? kMalformed : static_cast<int32_t>(size);
    } else {
      status = child->readHeader(remaining_, child->isExplicit(), &consumed, dc.options);
      if (status == 0) {
        if (!child->isHolder()) {
          // Explicit: the inner header is read within the wrapper's
          // contents only.
          status = child->readHeader(child->outerTag_.length, false, nullptr, dc.options);
          const int64_t element =
              static_cast<int64_t>(child->tag_.length) + child->tag_.headerSize();
          if (status == 0 && child->outerTag_.length != element) status = kMalformed;
          child->remaining_ = child->tag_.length;
        } else if (child->isExplicit()) {
          const int32_t size = child->tlvSizeAtCursor(child->outerTag_.length);
          if (size != child->outerTag_.length) status = kMalformed;
          child->remaining_ = size;
        } else {
          child->remaining_ = child->tag_.length;
        }
      }
    }
    if (status == 0) status = child->decodeContents(dc, context);
  }
  if (status != 0) {
    if (DiagnosticScope* diagnostics = dc.diagnostics) {
      // An element beyond the end of its container where that is the end
      // of the input: its header was refused, so it is read again, cut.
      ParsedHeader header;
      int32_t contents = 0;
      if (status == kMalformed && !depth.exceeded() &&
          diagnostics->cutsAt(readCursor_, remaining_, &header, &contents))
        return decodeCut(dc, child, context, header, contents);
      diagnostics->noteChildFailure(*this, *child, readCursor_, status,
                                    depth.exceeded() ? DecodeReason::kTooDeep
                                                     : DecodeReason::kNone);
    }
    if (!optional) return status;
    child->setPresent(false);
    return 0;
  }
  if (optional) child->setPresent(true);
  // Only what a holder holds is noted (an open type's value, a CHOICE's
  // alternative, a name's sequence): that is where a reader wants octets as
  // they stood, and noting every element would cost more room than the
  // tree itself on a name of many small attributes.
  if (isHolder())
    if (dc.spans) dc.spans->noteDecoded(*child, readCursor_, consumed);
  readCursor_ += consumed;
  remaining_ -= consumed;
  return 0;
}

int32_t Asn1Value::decodeCut(DecodeContext& dc, Asn1Value* child, Asn1Value* context,
                             const ParsedHeader& header, int32_t contents) {
  Asn1Value* value = child ? child : this;
  const uint8_t* at = readCursor_;  // the element's, a child's or this root's
  const int64_t needed = header.elementSize();
  // The headers are read as their lengths declare them (their octets lie
  // in the input), then the lengths are cut to what the input holds.
  value->readCursor_ = at;
  int32_t status = 0;
  if (value->isHolder() && !value->isExplicit() && !value->isContextTagged()) {
    value->remaining_ = header.headerSize + contents;
  } else {
    status = value->readHeader(needed, value->isExplicit(), nullptr, dc.options);
    if (status == 0) {
      if (value->isExplicit()) {
        value->outerTag_.length = contents;
        // The value inside ends where its wrapper does, cut or whole.
        ParsedHeader inner;
        int32_t innerContents = contents;
        const bool innerCut = !Asn1Cursor(value->readCursor_, contents).peekElement(&inner) &&
                              dc.diagnostics->cutsAt(value->readCursor_, contents, &inner,
                                                     &innerContents);
        if (innerCut) dc.diagnostics->cancelCut();
        if (value->isHolder()) {
          value->remaining_ = contents;
        } else {
          status = value->readHeader(innerCut ? inner.elementSize() : contents, false, nullptr,
                                     dc.options);
          if (innerCut) value->tag_.length = innerContents;
          value->remaining_ = value->tag_.length;
        }
      } else {
        value->tag_.length = contents;
        value->remaining_ = contents;
      }
    }
  }
  if (status == 0) (void)value->decodeContents(dc, context);
  dc.diagnostics->noteTruncated(child ? this : nullptr, *value, at, needed);
  if (!child || !child->isOptional()) return kMalformed;
  child->setPresent(false);
  return 0;
}

int32_t Asn1Value::copyFrom(Asn1Value* other) {
  std::vector<uint8_t> buffer;
  if (!other->isHolder()) {
    // A value that was built rather than decoded may not have its lengths
    // yet; the buffer must hold exactly what encodeContents writes.
    other->computeLength();
    const int32_t n = other->tag_.length;
    buffer.assign(static_cast<size_t>(n > 0 ? n : 0), 0);
    other->encodeContentsAt(buffer.data());
    setContentLength(n);
    remaining_ = n;
    readCursor_ = buffer.data();
  } else {
    Asn1Value* inner = static_cast<Asn1Holder*>(other)->inner();
    if (!inner) return kEmptyHolderCopy;
    // Only a holder decodes a whole element; any other value reads contents
    // at its cursor, so it copies the held value itself.
    if (!isHolder()) return copyFrom(inner);
    const int32_t n = inner->computeLength();
    buffer.assign(static_cast<size_t>(n), 0);
    inner->encode(buffer.data(), kFormatBinary);
    readCursor_ = buffer.data();
    remaining_ = tlvSizeAtCursor(n);
    if (remaining_ < 0) return kMalformed;
  }
  const bool wildcard = isWildcard();
  DecodeContext dc = DecodeContext::ofScopes(kRecordProfile);
  const int32_t status = decodeContents(dc, nullptr);
  if (wildcard) {
    tag_.number = other->tag_.number;
    if (other->isConstructed()) setConstructed(true);
  }
  readCursor_ = nullptr;
  return status;
}

}  // namespace velt
