// A structure-aware mutator for the fuzz targets that read certificates.
//
// The input is read as a tree of BER/DER elements (identifier octets as they
// stand, the length's form, and either primitive contents or child
// elements; an OCTET STRING or BIT STRING whose contents are elements
// themselves, as extension values and public keys are, is opened too). One
// to three edits are made to the tree and it is written out again:
//
//   - a primitive's contents mutated by the byte mutator (grown, shrunk);
//   - a length's form switched (shortest, long with extra octets, five
//     octets, indefinite) or its value made to lie by a little or a lot;
//   - an element repeated (once to as many times as fit), dropped, swapped
//     with a sibling or replaced by a copy of another element;
//   - an identifier's octets changed (another tag, the long tag form);
//   - an OBJECT IDENTIFIER replaced by one the library looks up, or made
//     hundreds to thousands of octets long while keeping the first and last
//     octets of such an identifier (a length that agrees with the
//     identifier's in its low octet included);
//   - an INTEGER or string made very long.
//
// Input that does not read as elements is left to the byte mutator. The
// parts here need no fuzzing engine: the byte mutator is passed in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace velt {
namespace fuzz {

using Bytes = std::vector<uint8_t>;

// libFuzzer's LLVMFuzzerMutate: mutates size octets at data in place, to at
// most maxSize octets, and returns the new size.
using ByteMutator = size_t (*)(uint8_t* data, size_t size, size_t maxSize);

struct DerNode {
  enum class LengthForm {
    kShortest,    // the fewest octets for the length
    kLong,        // long form with longOctets octets (more than needed)
    kIndefinite,  // 0x80, contents, then two zero octets
  };

  Bytes identifier;  // the identifier octets as they stand
  LengthForm form = LengthForm::kShortest;
  int longOctets = 0;      // for kLong
  int64_t lengthSkew = 0;  // added to the true content length when written
  // Children, when the contents were read as elements; prefix then holds
  // the octets before them (a BIT STRING's unused-bits octet).
  bool hasChildren = false;
  Bytes prefix;
  std::vector<DerNode> children;
  Bytes contents;  // a primitive's contents, when !hasChildren

  uint8_t firstIdentifierOctet() const { return identifier.empty() ? 0 : identifier[0]; }
};

// A whole input: its top-level elements and any octets after them that do
// not read as an element.
struct DerTree {
  std::vector<DerNode> elements;
  Bytes trailing;
};

// Reads data as elements. False when not even one element reads; elements
// nested deeper than maxDepth are kept as contents.
[[nodiscard]] bool parseDer(const uint8_t* data, size_t size, DerTree* tree, int maxDepth = 48);
// Writes the tree; a tree read by parseDer and not edited gives back the
// octets it was read from.
Bytes writeDer(const DerTree& tree);

// The content octets of the identifiers the library looks up (from
// der_identifiers.inc, made from the library's tables).
struct KnownIdentifier {
  size_t count;
  const char* octets;
};
const std::vector<KnownIdentifier>& knownIdentifiers();

// The contents of a canonical OBJECT IDENTIFIER of exactly n octets that
// begins with key's first octet and ends with its last tail octets (n must
// exceed tail; tail is at most the key's length).
Bytes identifierEndingLike(const KnownIdentifier& key, size_t tail, size_t n);

class DerMutator {
 public:
  DerMutator(unsigned seed, ByteMutator bytes) : random_(seed), bytes_(bytes) {}

  // Mutates the size octets at data (room for maxSize) and returns the new
  // size, as LLVMFuzzerCustomMutator does.
  size_t mutate(uint8_t* data, size_t size, size_t maxSize);
  // Writes into out (room for maxOut) one input's tree with an element of
  // the other grafted in, as LLVMFuzzerCustomCrossOver does; 0 when neither
  // reads as elements.
  size_t crossOver(const uint8_t* a, size_t aSize, const uint8_t* b, size_t bSize, uint8_t* out,
                   size_t maxOut);

  // One edit of the tree, with budget octets to grow by. False when the
  // chosen edit did not apply.
  bool edit(DerTree& tree, size_t budget);

 private:
  size_t below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(random_) : 0; }
  bool oneIn(size_t n) { return below(n) == 0; }
  // A size from small to the whole budget, boundary values favoured.
  size_t pickLongSize(size_t atLeast, size_t budget);

  bool mutateContents(DerNode& node, size_t budget);
  bool changeLength(DerNode& node);
  bool changeIdentifier(DerNode& node);
  bool replaceIdentifier(DerNode& node);
  bool lengthenIdentifier(DerNode& node, size_t budget);
  bool lengthenValue(DerNode& node, size_t budget);

  // Seeded afresh for every call; its state mixes even small seeds well.
  std::mt19937 random_;
  ByteMutator bytes_;
};

}  // namespace fuzz
}  // namespace velt
