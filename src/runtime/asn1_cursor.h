// Asn1Cursor: a bounded, non-owning view of encoded octets and the only
// parser of identifier-and-length headers in the system. The tree's values,
// the walks of the exported functions and the inspection all read
// headers through it.
//
// Every read either succeeds and moves the cursor past what it read, or
// fails and leaves the cursor where it was; nothing reads past the view's
// end. Sizes are compared in 64 bits. A cursor made from another (the
// contents of an element) keeps its origin, so offset() is the position in
// the input the first cursor was made over, which failures report.
#pragma once

#include <cstdint>

// The cursor's reads are a few instructions each and run once per element
// of every input: they are inlined into their callers even where the
// compiler's size estimate would keep a call (the walk calls them
// from small readers of its own, where a call per element would outweigh
// the read).
#if defined(__GNUC__) || defined(__clang__)
#define VELT_CURSOR_INLINE inline __attribute__((always_inline))
#else
#define VELT_CURSOR_INLINE inline
#endif

namespace velt {

// One header as read.
struct ParsedHeader {
  int32_t number = 0;      // the tag number
  int32_t length = 0;      // the content length
  int32_t headerSize = 0;  // identifier and length octets
  uint8_t identifier = 0;  // the first identifier octet as read
  uint8_t identifierSize = 0;  // identifier octets: 1 to 3
  uint8_t lengthOctet = 0;     // the first length octet as read (0x80: no count)

  // Header and contents.
  VELT_CURSOR_INLINE int64_t elementSize() const { return static_cast<int64_t>(headerSize) + length; }
};

class Asn1Cursor {
 public:
  Asn1Cursor() = default;
  // A negative size reads as an empty view: every read checks the size it
  // needs against it, so none succeeds.
  Asn1Cursor(const uint8_t* data, int64_t size) : p_(data), size_(size), origin_(data) {}

  const uint8_t* data() const { return p_; }
  int64_t size() const { return size_; }
  bool empty() const { return size_ <= 0; }
  // The position in the input the first cursor of this family was made
  // over.
  int64_t offset() const { return p_ - origin_; }
  // Whether the next octet is identifier (a quick look before a read).
  bool nextIs(uint8_t identifier) const { return size_ > 0 && *p_ == identifier; }

  // The header at the cursor, within its octets; the contents are not
  // checked against them. The rules of the header codec: an identifier of
  // up to three octets (the third taken whole), a definite length whose
  // count octet gives up to 127 octets of which the last four are kept,
  // 0x80 read as the length 0, a length that does not fit 31 bits refused.
  [[nodiscard]] VELT_CURSOR_INLINE bool peekHeader(ParsedHeader* out) const {
    // The common headers, read in place: a one-octet identifier and a
    // length of at most two octets.
    if (size_ >= 2 && (p_[0] & 0x1F) != 0x1F) {
      const uint8_t first = p_[1];
      int32_t length = first;
      int32_t headerSize = 2;
      if (first >= 0x80) {
        if (first == 0x81 && size_ >= 3) {
          length = p_[2];
          headerSize = 3;
        } else if (first == 0x82 && size_ >= 4) {
          length = (p_[2] << 8) | p_[3];
          headerSize = 4;
        } else {
          headerSize = 0;
        }
      }
      if (headerSize != 0) {
        out->number = p_[0] & 0x1F;
        out->length = length;
        out->headerSize = headerSize;
        out->identifier = p_[0];
        out->identifierSize = 1;
        out->lengthOctet = first;
        return true;
      }
    }
    const ParsedHeader parsed = parseHeader(p_, size_);
    if (parsed.headerSize == 0) return false;
    *out = parsed;
    return true;
  }
  // peekHeader, and the contents fit in the cursor's octets.
  [[nodiscard]] VELT_CURSOR_INLINE bool peekElement(ParsedHeader* out) const {
    return peekHeader(out) && out->elementSize() <= size_;
  }
  // The size of the whole element at the cursor, or -1 when its header does
  // not parse or its contents do not fit.
  VELT_CURSOR_INLINE int64_t elementSize() const {
    ParsedHeader header;
    return peekElement(&header) ? header.elementSize() : -1;
  }

  // Reads the element at the cursor: its header, and its contents as a
  // cursor of their own; moves past it.
  [[nodiscard]] VELT_CURSOR_INLINE bool readElement(ParsedHeader* header, Asn1Cursor* contents) {
    if (!peekElement(header)) return false;
    *contents = sub(header->headerSize, header->length);
    advance(header->elementSize());
    return true;
  }
  // readElement for an element whose first identifier octet is identifier.
  [[nodiscard]] VELT_CURSOR_INLINE bool readElement(uint8_t identifier, Asn1Cursor* contents) {
    ParsedHeader header;
    if (!nextIs(identifier) || !peekElement(&header)) return false;
    *contents = sub(header.headerSize, header.length);
    advance(header.elementSize());
    return true;
  }
  // For a failure report, of an element that peekElement refuses: the
  // octets it needs as far as its header tells (header and contents; when
  // the header itself is cut, at least the octets the header needs), and
  // whether its length does not fit 31 bits. Out of line: failures only.
  struct Shortfall {
    int64_t needed = 0;
    bool headerCut = false;
    bool lengthTooLarge = false;
  };
  Shortfall shortfall() const;

  // Moves n octets on, when there are n.
  [[nodiscard]] VELT_CURSOR_INLINE bool skip(int64_t n) {
    if (n < 0 || n > size_) return false;
    advance(n);
    return true;
  }

 private:
  // Out of line: the headers the inline reading leaves (long identifiers,
  // longer lengths, the truncated ones). A header size of 0 tells a header
  // that does not parse; the header comes back in registers, so the inline
  // reading keeps its own in registers too.
  // why, when not null, is told what a refused header needs.
  static ParsedHeader parseHeader(const uint8_t* octets, int64_t available,
                                  Shortfall* why = nullptr);

  VELT_CURSOR_INLINE Asn1Cursor sub(int64_t from, int64_t n) const {
    Asn1Cursor c;
    c.p_ = p_ + from;
    c.size_ = n;
    c.origin_ = origin_;
    return c;
  }
  VELT_CURSOR_INLINE void advance(int64_t n) {
    p_ += n;
    size_ -= n;
  }

  const uint8_t* p_ = nullptr;
  int64_t size_ = 0;
  const uint8_t* origin_ = nullptr;
};

}  // namespace velt
