// OBJECT IDENTIFIER. The value keeps its DER content octets; the system's
// text form joins the arcs in decimal with "-" ("1-2-840-113549-1-1-1"), and
// every comparison of identifiers in the system compares these texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "primitives/asn1_primitive.h"
#include "runtime/decode_profile.h"

namespace velt {

class Asn1ObjectId : public Asn1Primitive {
 public:
  static constexpr uint8_t kIdentifier = 0x06;
  static constexpr int kMaxTextArcs = 48;

  Asn1ObjectId();
  ~Asn1ObjectId() override { invalidateText(); }
  const char* render(ByteString& text, int indent) override;
  [[nodiscard]] int32_t decodeContents(DecodeContext& dc, Asn1Value* context) override;
  // Rejects empty contents (kMalformed), a first octet of 120 or more, a
  // subidentifier of more than four octets and an unterminated last one
  // (kBadObjectId).
  [[nodiscard]] int32_t checkContents(const DecodeContext& dc) override;

  void setArcs(const uint32_t* arcs, int count);
  // Decimal arcs separated by "-" or ".".
  const char* setText(const char* text);
  int32_t arcCount() const { return arcCount_; }
  int32_t arc(int n) const;

  // Writes the dashed text with a terminating zero; buffer needs
  // textCapacity() octets.
  char* formatText(char* buffer) const;
  size_t textCapacity() const { return textCapacityFor(arcCount_); }
  // The room formatText and formatOctets ask for: eleven characters an arc.
  // Counted in 64 bits: where the room does not fit in a size_t (hundreds of
  // millions of arcs on a 32-bit system), the largest size_t is asked for,
  // which no allocation grants, rather than a wrapped-around small room.
  static size_t textCapacityFor(int32_t arcCount) {
    const uint64_t room = 11 * (static_cast<uint64_t>(arcCount) + 1) + 1;
    return room > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(room);
  }
  const char* text(ByteString& out, bool append) const;
  // The dashed text, valid until the contents change.
  const char* dashedText() const;
  bool equalsText(const char* text) const;
  // Whether the contents are the shortest encoding of their arcs: no
  // subidentifier starts with the octet 0x80. Two identifiers with such
  // contents have the same dashed text exactly when their octets are equal.
  bool isCanonical() const;
  // The first registry id with this identifier's text, or -1.
  int32_t registryId() const;

  // The dotted text of content octets ("1.2.840.113549.1.1.11"), every arc
  // in full whatever its size (2.25.<128-bit uuid>, a first subidentifier of
  // two octets or more, 2.999.x), whatever the profile; "" when the octets
  // are no identifier: empty, or a last subidentifier without its final
  // octet. It is the text the inspection's model gives.
  static std::string dottedText(const uint8_t* octets, size_t n);
  std::string dottedText() const;

  // The same operations on content octets held elsewhere (a certificate's
  // encoding read in place). checkOctets is checkContents, giving the arc
  // count, by the options' profile; formatOctets needs textCapacityFor(arcCount) characters;
  // registryIdOfCanonical is registryId for octets that isCanonicalOctets.
  [[nodiscard]] static int32_t checkOctets(const uint8_t* octets, int32_t n, int32_t* arcCount,
                                           DecodeOptions options);
  static char* formatOctets(const uint8_t* octets, int32_t n, int32_t arcCount, char* buffer);
  static bool isCanonicalOctets(const uint8_t* octets, int32_t n);
  // checkOctets gives 0 and isCanonicalOctets true, in one pass.
  static bool isValidCanonicalOctets(const uint8_t* octets, int32_t n);
  static int32_t registryIdOfCanonical(const uint8_t* octets, int32_t n);
  // The content rule for the in-place walk: checkOctets accepts them; the
  // arc count is the note.
  static bool contentsAccepted(const uint8_t* octets, int32_t n, int32_t* arcCount,
                               DecodeOptions options) {
    return checkOctets(octets, n, arcCount, options) == 0;
  }

 private:
  void invalidateText() {
    delete[] text_;
    text_ = nullptr;
  }

  int32_t arcCount_ = 2;
  // Length of the octets held in contents: a failed decode puts it back in
  // tag.length, which the failed element's header has overwritten.
  int32_t heldLength_ = 1;
  // The dashed text of the current contents, made on the heap when it is
  // first asked for: most identifiers of a tree are compared by their
  // octets and never formatted, and a tree holds one per attribute.
  mutable char* text_ = nullptr;
};

}  // namespace velt
