// ObjectIdKey: a dashed identifier text that identifiers are compared with
// again and again (a factory row, a name attribute type), together with the
// content octets that the text encodes.
//
// Every comparison of identifiers in the system compares dashed texts. Two
// identifiers whose encodings are the shortest form of their arcs have the
// same text exactly when they have the same content octets, so a key
// compares such an identifier's octets and formats no text; an identifier
// with a longer form than needed (a subidentifier starting with the octet
// 0x80) is compared by its text. The answer is always that of comparing
// the texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "primitives/asn1_object_id.h"

namespace velt {

class ObjectIdKey {
 public:
  // dashedText must outlive the key (the system's constant texts do).
  explicit ObjectIdKey(const char* dashedText);

  // Whether id's dashed text is this key's text, byte for byte.
  bool matches(const Asn1ObjectId& id) const;
  // The first of count keys that id matches, or -1. The identifier's form
  // is looked at once for all the keys.
  static int findFirst(const ObjectIdKey* keys, size_t count, const Asn1ObjectId& id);
  // findFirst for the content octets of an identifier held elsewhere, which
  // must be non-empty and in the shortest form (Asn1ObjectId::isCanonicalOctets).
  static int findFirstCanonical(const ObjectIdKey* keys, size_t count, const uint8_t* octets,
                                int32_t n);
  // matches for the content octets of an identifier held elsewhere, which
  // checkOctets accepts (with arcCount arcs).
  bool matchesOctets(const uint8_t* octets, int32_t n, int32_t arcCount) const;
  const char* text() const { return text_; }
  // The content octets of the text, when it is the text that they format as.
  bool hasOctets() const { return hasOctets_; }
  const uint8_t* octets() const { return octets_; }
  int32_t octetCount() const { return length_; }

 private:
  static constexpr int32_t kMaxOctets = 32;

  // The low octet of the length and the last two octets of an encoding in
  // one word: keys are told apart by it before their lengths and octets are
  // compared. It is only a quick "no": an identifier longer than 255 octets
  // can share a key's fingerprint, so a match also needs equal lengths.
  static uint32_t fingerprint(const uint8_t* octets, int32_t n) {
    return (static_cast<uint32_t>(n) & 0xFF) | static_cast<uint32_t>(octets[n - 1]) << 8 |
           static_cast<uint32_t>(n > 1 ? octets[n - 2] : 0) << 16;
  }

  const char* text_;
  // The text's encoding, when the text is the one that encoding formats as
  // (decimal arcs joined by "-", no leading zeros); otherwise only the text
  // is compared.
  bool hasOctets_ = false;
  int32_t length_ = 0;
  uint32_t fingerprint_ = 0;
  uint8_t octets_[kMaxOctets] = {};
};

// The keys of a table by their content octets, in an open-addressed hash
// table, for a table looked up on every certificate: findFirstCanonical
// compares the octets with every key in turn, a probe here hashes them
// once and compares with one or two keys. The answer is findFirstCanonical's: the first key
// with the identifier's octets, or -1.
class ObjectIdKeyIndex {
 public:
  ObjectIdKeyIndex(const ObjectIdKey* keys, size_t count);
  // For content octets in the shortest form (n > 0), as findFirstCanonical.
  int findFirstCanonical(const uint8_t* octets, int32_t n) const;

 private:
  static uint32_t hash(const uint8_t* octets, int32_t n);

  const ObjectIdKey* keys_;
  std::vector<int32_t> slots_;  // key index, -1 for an empty slot
  size_t mask_ = 0;
  int shift_ = 0;  // a hash's top bits are the first slot looked at
};

}  // namespace velt
