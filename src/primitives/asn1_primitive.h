// Asn1Primitive: the base of every primitive whose value is a run of content
// octets kept in the value itself: up to 16 octets inline, or one block of
// exactly the requested size above that (from the current arena when there
// is one, runtime/arena.h; from the heap otherwise).
#pragma once

#include <cstdint>

#include "runtime/asn1_value.h"

namespace velt {

constexpr int32_t kInlineContents = 16;

class Asn1Primitive : public Asn1Value {
 public:
  Asn1Primitive() = default;
  ~Asn1Primitive() override { releaseContents(); }
  const char* render(ByteString& text, int indent) override;
  [[nodiscard]] int32_t decodeContents(DecodeContext& dc, Asn1Value* context) override;
  void encodeContents() override;
  // Slot 5: validation of the tag.length octets at readCursor before they
  // are taken; 0 accepts.
  [[nodiscard]] virtual int32_t checkContents(const DecodeContext& /*dc*/) { return 0; }

  // Points contents at the inline buffer for n <= 16, else at a new block
  // of n octets. The octets are not initialised; tag.length is not changed.
  void allocContents(int32_t n);
  void releaseContents() {
    if (contentsInBlock()) releaseBlock(block_);
    setSubclassBit(false);
  }
  // Replaces the contents with a copy of count octets and sets the length.
  void setContents(const uint8_t* octets, int32_t count);

  const uint8_t* contents() const { return contentsInBlock() ? block_ : inlineBuffer_; }
  uint8_t* mutableContents() { return contentsInBlock() ? block_ : inlineBuffer_; }
  bool contentsAreInline() const { return !contentsInBlock(); }

  // Puts the content octets unconverted into text: appended, or replacing it.
  const char* copyContentsToText(ByteString& text, bool append) const;
  // Appends the content octets as upper-case hexadecimal, one space between
  // octets; nothing for empty contents.
  const char* renderHex(ByteString& text) const;

 protected:
  bool contentsInBlock() const { return subclassBit(); }

  // The contents: in the value itself up to kInlineContents octets, in a
  // block above that; the value's subclass bit tells which. The two share
  // their room, as a tree holds a primitive per input element.
  union {
    uint8_t inlineBuffer_[kInlineContents] = {};
    uint8_t* block_;
  };
};

// Two hexadecimal digits per octet, high nibble first; separator after every
// octet but the last unless it is '\0'; then a terminating zero (nothing at
// all for count 0). out needs 3 * count octets with a separator, 2 * count + 1
// without.
char* hexEncode(const uint8_t* octets, int32_t count, char* out, bool upperCase, char separator);

}  // namespace velt
