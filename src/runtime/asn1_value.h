// Asn1Value: the abstract base of every ASN.1 value. It holds the value's own
// header, the header of an explicit context wrapper, the read or write
// position of a decode or encode in progress, and five flags; it implements
// the header codec, the decoding entry and the non-virtual encoding entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "runtime/arena.h"
#include "runtime/asn1_errors.h"
#include "runtime/asn1_tag.h"
#include "runtime/byte_string.h"
#include "runtime/decode_context.h"
#include "runtime/text_codec.h"

namespace velt {

enum class DecodeReason : uint8_t;
struct ParsedHeader;

// Input formats of decode and output forms of encode / encodedLength.
constexpr int kFormatAuto = 0;
constexpr int kFormatBinary = 1;
constexpr int kFormatArmoured = 2;
constexpr int kFormatText = 3;

class Asn1Value {
 public:
  static constexpr uint8_t kPresent = 0x01;
  static constexpr uint8_t kOptional = 0x02;
  static constexpr uint8_t kChoice = 0x04;
  static constexpr uint8_t kExplicit = 0x08;
  static constexpr uint8_t kHolder = 0x10;
  static constexpr uint8_t kFlagsMask = 0x1F;

  Asn1Value() = default;
  Asn1Value(const Asn1Value&) = delete;
  Asn1Value& operator=(const Asn1Value&) = delete;

  // Values made with new (list elements, open-type values, the trees of the
  // exported functions) come from the thread's current arena when there is
  // one, from the heap otherwise; delete gives heap blocks back and leaves
  // arena blocks to their arena (runtime/arena.h).
  static void* operator new(size_t size) { return allocateBlock(size); }
  static void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
      return allocateBlock(size);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  static void* operator new(size_t, void* where) noexcept { return where; }
  static void operator delete(void* p) noexcept { releaseBlock(p); }
  static void operator delete(void* p, const std::nothrow_t&) noexcept { releaseBlock(p); }
  static void operator delete(void*, void*) noexcept {}

  // Virtual operations, in slot order.
  virtual ~Asn1Value() = default;                                   // slot 0
  virtual int32_t computeLength();                                  // slot 1
  virtual const char* render(ByteString& text, int indent) = 0;     // slot 2
  [[nodiscard]] virtual int32_t decodeContents(DecodeContext& dc, Asn1Value* context) = 0;  // slot 3
  virtual void encodeContents() = 0;                                // slot 4

  // Flags.
  void setOptional(bool present) {
    flags_ |= kOptional;
    setPresent(present);
  }
  void setPresent(bool b) { setFlag(kPresent, b); }
  void setChoice(bool b) { setFlag(kChoice, b); }
  void setExplicit(bool b) { setFlag(kExplicit, b); }
  void setHolder(bool b) { setFlag(kHolder, b); }
  bool isOptional() const { return flags_ & kOptional; }
  bool isPresent() const { return flags_ & kPresent; }
  bool isChoice() const { return flags_ & kChoice; }
  bool isExplicit() const { return flags_ & kExplicit; }
  bool isHolder() const { return flags_ & kHolder; }
  bool isContextTagged() const { return tag_.bits & kClassContext; }
  uint8_t flags() const { return flags_ & kFlagsMask; }

  // Tag.
  int32_t tagNumber() const { return tag_.number; }
  void setTagNumber(int32_t n) { tag_.number = static_cast<uint16_t>(n); }
  void setConstructed(bool b) {
    if (b)
      tag_.bits |= kConstructed;
    else
      tag_.bits &= static_cast<uint8_t>(~kConstructed);
  }
  bool isConstructed() const { return tag_.bits & kConstructed; }
  void setContextTag(int32_t n, bool isExplicit);
  void setContentLength(int32_t n) {
    tag_.length = n;
    if (isExplicit()) outerTag_.length = n + tag_.headerSize();
  }
  int32_t contentLength() const;
  const Asn1Tag& tag() const { return tag_; }
  const Asn1Tag& outerTag() const { return outerTag_; }

  // Cursors.
  void setReadCursor(const uint8_t* p) { readCursor_ = p; }
  void setWriteCursor(uint8_t* p) { writeCursor_ = p; }
  const uint8_t* readCursor() const { return readCursor_; }
  uint8_t* writeCursor() const { return writeCursor_; }
  int32_t remaining() const { return remaining_; }
  void setRemaining(int32_t n) { remaining_ = n; }

  // Header codec.
  // The full profile's options keep a wildcard's class (runtime/decode_profile.h).
  [[nodiscard]] int32_t readHeader(int64_t available, bool outer, int32_t* total = nullptr,
                                   DecodeOptions options = {});
  void writeHeader(bool outer);
  // Header size plus content length of the element at readCursor, parsed
  // within available octets; kMalformed when it does not parse or does not
  // fit in them.
  int32_t tlvSizeAtCursor(int64_t available) const;

  // Encoding. Form 1 is binary; forms 2 and 3 are text through a codec.
  int32_t encodedLength(int form = kFormatBinary, int32_t headerLength = 0,
                        int32_t footerLength = 0, int32_t lineLength = 64) const;
  // Binary form: out needs encodedLength(1) octets. Text forms: out needs
  // encodedLength(form, strlen(header), strlen(footer), lineLength) octets.
  int32_t encode(uint8_t* out, int form = kFormatBinary, TextCodec textEncoder = nullptr,
                 const char* header = nullptr, const char* footer = nullptr,
                 int32_t lineLength = 64);
  void encodeContentsAt(uint8_t* buffer) {
    writeCursor_ = buffer;
    encodeContents();
  }
  int32_t writeChild(Asn1Value* child);

  // Decoding with the record profile, no diagnostics and the thread's span
  // scope (DecodeContext::ofScopes).
  [[nodiscard]] int32_t decode(const uint8_t* data, int32_t length, TextCodec textDecoder = nullptr,
                               int format = kFormatBinary);
  // Decodes binary data with the context given: its options, its scopes,
  // and its depth, the depth this value sits at in a larger decode (0: the
  // root), which the nesting bound counts too.
  [[nodiscard]] int32_t decode(DecodeContext& dc, const uint8_t* data, int32_t length);
  [[nodiscard]] int32_t decodeChild(DecodeContext& dc, Asn1Value* child, Asn1Value* context);

  // Decodes binary data as this value would be decoded as a component depth
  // levels below the root of a larger decode (0: as the root): the nesting
  // bound counts those levels too, so that a piece read on its own is
  // refused where the whole would refuse it.
  [[nodiscard]] int32_t decodeAtDepth(const uint8_t* data, int32_t length, int32_t depth);

  // Decodes this value from the encoding of another value.
  [[nodiscard]] int32_t copyFrom(Asn1Value* other);

  // A value that takes any one element: tag number left 0, not a holder, not
  // context-tagged.
  bool isWildcard() const { return tag_.number == 0 && !isHolder() && !isContextTagged(); }

  // Whether an element whose first identifier octet is identifier certainly
  // fails this value's own header check (readHeader with outer false): its
  // class or form is not the value's, or its short tag number is another.
  // A long-form identifier may still carry a small number, so it is never
  // ruled out here.
  bool tagRulesOut(uint8_t identifier) const {
    return !isWildcard() &&
           identifierRulesOut(identifier, tag_.bits, tag_.number, isContextTagged());
  }

 protected:
  [[nodiscard]] int32_t decodeBinary(DecodeContext& dc, const uint8_t* data, int32_t length);
  // readHeader, inline for the decoding of components, for the value's own
  // header (kOuter false) or its explicit wrapper's.
  template <bool kOuter>
  [[nodiscard]] int32_t readHeaderInline(int64_t available, int32_t* total, DecodeOptions options);
  // kMalformed, with the reason a diagnosis gives the failure
  // (runtime/decode_diagnostics.h): for the faults a header does not show.
  [[nodiscard]] int32_t refuse(const DecodeContext& dc, DecodeReason reason) const;
  // The decode of a value (child, or this value itself for nullptr) whose
  // element, with header at the cursor, runs past the end of a diagnosed
  // input: read cut at that end, as far as the input goes, then failed as
  // truncated (runtime/decode_diagnostics.h). Out of line: failures only.
  [[nodiscard]] int32_t decodeCut(DecodeContext& dc, Asn1Value* child, Asn1Value* context,
                                  const ParsedHeader& header, int32_t contents);

  // A bit of flags_ beside the five flags that a subclass keeps its own
  // state in (Asn1Primitive: the contents are in a block); flags() leaves
  // it out.
  static constexpr uint8_t kSubclassBit = 0x20;
  bool subclassBit() const { return flags_ & kSubclassBit; }
  void setSubclassBit(bool b) { setFlag(kSubclassBit, b); }

  // Members ordered by size, so that a value takes 40 octets on 64-bit
  // platforms and 32 on 32-bit ones (a tree holds several values per input
  // element).
  Asn1Tag tag_;
  Asn1Tag outerTag_;
  int32_t remaining_ = 0;
  uint8_t flags_ = kPresent;
  // A value is never decoded and encoded at once: each of the two sets its
  // cursor before it reads it, so the two share their room.
  union {
    const uint8_t* readCursor_ = nullptr;
    uint8_t* writeCursor_;
  };

 private:
  void setFlag(uint8_t bit, bool b) {
    if (b)
      flags_ |= bit;
    else
      flags_ &= static_cast<uint8_t>(~bit);
  }
};

}  // namespace velt
