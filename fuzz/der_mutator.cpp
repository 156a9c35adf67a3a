#include "der_mutator.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace velt {
namespace fuzz {

namespace {

// Past this many elements the rest of an input is kept as contents, so
// that a megabyte of tiny elements costs no more than a handful of edits.
constexpr size_t kMaxNodes = 50000;

struct ParseState {
  int maxDepth;
  size_t nodes = 0;
};

// The octets n needs as a big-endian number (at least one).
int octetsFor(uint64_t n) {
  int count = 1;
  while (n >>= 8) ++count;
  return count;
}

bool readNode(const uint8_t*& p, const uint8_t* end, int depth, ParseState& state,
              DerNode* node);

// Reads elements from p up to end, all of them or none.
bool readList(const uint8_t* p, const uint8_t* end, int depth, ParseState& state,
              std::vector<DerNode>* out) {
  while (p < end) {
    DerNode child;
    if (!readNode(p, end, depth, state, &child)) return false;
    out->push_back(std::move(child));
  }
  return true;
}

// Reads the contents of an OCTET STRING or BIT STRING as elements when they
// are (an extension value, a public key), after skip octets.
void openEncapsulated(DerNode* node, size_t skip, int depth, ParseState& state) {
  if (node->contents.size() <= skip + 1) return;
  // A string that merely reads as elements is opened too; it is written
  // back the same.
  const uint8_t* p = node->contents.data() + skip;
  const uint8_t* end = node->contents.data() + node->contents.size();
  std::vector<DerNode> children;
  if (!readList(p, end, depth + 1, state, &children)) return;
  node->prefix.assign(node->contents.begin(), node->contents.begin() + static_cast<std::ptrdiff_t>(skip));
  node->children = std::move(children);
  node->hasChildren = true;
  node->contents.clear();
}

bool readNode(const uint8_t*& p, const uint8_t* end, int depth, ParseState& state,
              DerNode* node) {
  const uint8_t* q = p;
  if (q >= end) return false;
  const uint8_t first = *q++;
  node->identifier.assign(1, first);
  if ((first & 0x1F) == 0x1F) {
    for (int i = 0;; ++i) {
      if (q >= end || i >= 5) return false;
      const uint8_t b = *q++;
      node->identifier.push_back(b);
      if (!(b & 0x80)) break;
    }
  }
  if (q >= end) return false;
  const uint8_t lengthOctet = *q++;
  const bool constructed = (first & 0x20) != 0;
  ++state.nodes;
  if (lengthOctet == 0x80) {
    // Indefinite: constructed elements only, read up to the end-of-contents
    // octets.
    if (!constructed || depth >= state.maxDepth) return false;
    node->form = DerNode::LengthForm::kIndefinite;
    node->hasChildren = true;
    for (;;) {
      if (end - q >= 2 && q[0] == 0 && q[1] == 0) {
        q += 2;
        break;
      }
      DerNode child;
      if (!readNode(q, end, depth + 1, state, &child)) return false;
      node->children.push_back(std::move(child));
    }
    p = q;
    return true;
  }
  uint64_t length = lengthOctet;
  if (lengthOctet > 0x80) {
    const int count = lengthOctet & 0x7F;
    if (count > 8 || end - q < count) return false;
    length = 0;
    for (int i = 0; i < count; ++i) length = (length << 8) | *q++;
    const bool shortest = length >= 0x80 && count == octetsFor(length);
    node->form = shortest ? DerNode::LengthForm::kShortest : DerNode::LengthForm::kLong;
    node->longOctets = count;
  }
  if (length > static_cast<uint64_t>(end - q)) return false;
  const uint8_t* contentsEnd = q + length;
  node->contents.assign(q, contentsEnd);
  p = contentsEnd;
  if (depth >= state.maxDepth || state.nodes >= kMaxNodes) return true;
  if (constructed) {
    std::vector<DerNode> children;
    if (readList(q, contentsEnd, depth + 1, state, &children)) {
      node->children = std::move(children);
      node->hasChildren = true;
      node->contents.clear();
    }
  } else if (first == 0x04) {
    openEncapsulated(node, 0, depth, state);
  } else if (first == 0x03 && length > 0 && *q == 0) {
    openEncapsulated(node, 1, depth, state);
  }
  return true;
}

void writeLength(uint64_t length, const DerNode& node, Bytes& out) {
  if (node.form == DerNode::LengthForm::kShortest && length < 0x80) {
    out.push_back(static_cast<uint8_t>(length));
    return;
  }
  int count = octetsFor(length);
  if (node.form == DerNode::LengthForm::kLong && node.longOctets > count)
    count = std::min(node.longOctets, 8);
  out.push_back(static_cast<uint8_t>(0x80 | count));
  for (int i = count - 1; i >= 0; --i)
    out.push_back(static_cast<uint8_t>(i < 8 ? length >> (8 * i) : 0));
}

void writeNode(const DerNode& node, Bytes& out) {
  Bytes contents;
  const Bytes* body = &node.contents;
  if (node.hasChildren) {
    contents = node.prefix;
    for (const DerNode& child : node.children) writeNode(child, contents);
    body = &contents;
  }
  out.insert(out.end(), node.identifier.begin(), node.identifier.end());
  if (node.form == DerNode::LengthForm::kIndefinite) {
    out.push_back(0x80);
    out.insert(out.end(), body->begin(), body->end());
    out.push_back(0);
    out.push_back(0);
    return;
  }
  int64_t length = static_cast<int64_t>(body->size()) + node.lengthSkew;
  length = std::max<int64_t>(0, std::min<int64_t>(length, 0xFFFFFFFF));
  writeLength(static_cast<uint64_t>(length), node, out);
  out.insert(out.end(), body->begin(), body->end());
}

size_t nodeSize(const DerNode& node) {
  Bytes out;
  writeNode(node, out);
  return out.size();
}

// Where an element of the tree sits: its list and its index in it.
struct Slot {
  std::vector<DerNode>* siblings;
  size_t index;
  DerNode& node() const { return (*siblings)[index]; }
};

void collect(std::vector<DerNode>& list, std::vector<Slot>& out) {
  for (size_t i = 0; i < list.size(); ++i) {
    out.push_back({&list, i});
    if (list[i].hasChildren) collect(list[i].children, out);
  }
}

bool isObjectId(const DerNode& node) {
  return node.identifier.size() == 1 && node.identifier[0] == 0x06 && !node.hasChildren;
}

// Identifiers that the certificate's components and their alternatives use.
constexpr uint8_t kInterestingIdentifiers[] = {
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x0C, 0x13, 0x14, 0x16, 0x17, 0x18, 0x1C, 0x1E,
    0x30, 0x31, 0x80, 0x81, 0x82, 0x86, 0x87, 0x88, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};

const KnownIdentifier kKnownIdentifiers[] = {
#include "der_identifiers.inc"
};

}  // namespace

bool parseDer(const uint8_t* data, size_t size, DerTree* tree, int maxDepth) {
  tree->elements.clear();
  tree->trailing.clear();
  ParseState state{maxDepth};
  const uint8_t* p = data;
  const uint8_t* end = data + size;
  while (p < end) {
    DerNode node;
    const uint8_t* start = p;
    if (!readNode(p, end, 0, state, &node)) {
      p = start;
      break;
    }
    tree->elements.push_back(std::move(node));
  }
  tree->trailing.assign(p, end);
  return !tree->elements.empty();
}

Bytes writeDer(const DerTree& tree) {
  Bytes out;
  for (const DerNode& node : tree.elements) writeNode(node, out);
  out.insert(out.end(), tree.trailing.begin(), tree.trailing.end());
  return out;
}

const std::vector<KnownIdentifier>& knownIdentifiers() {
  static const std::vector<KnownIdentifier> all(std::begin(kKnownIdentifiers),
                                                std::end(kKnownIdentifiers));
  return all;
}

Bytes identifierEndingLike(const KnownIdentifier& key, size_t tail, size_t n) {
  const auto* k = reinterpret_cast<const uint8_t*>(key.octets);
  tail = std::min(tail, key.count);
  Bytes out(n, 0x01);  // one-octet arcs between the ends
  out[0] = k[0];
  if (n > tail) std::memcpy(out.data() + (n - tail), k + (key.count - tail), tail);
  return out;
}

size_t DerMutator::pickLongSize(size_t atLeast, size_t budget) {
  if (budget < atLeast) return 0;
  static const size_t kBoundaries[] = {127, 128, 129, 255, 256, 257, 1024, 1025, 65535, 65536,
                                       65537};
  std::vector<size_t> choices;
  // The whole budget only now and then: large inputs run slowly.
  if (oneIn(16)) return budget;
  for (size_t b : kBoundaries)
    if (b >= atLeast && b <= budget) choices.push_back(b);
  choices.push_back(atLeast + below(std::min<size_t>(budget - atLeast, 4096) + 1));
  return choices[below(choices.size())];
}

bool DerMutator::mutateContents(DerNode& node, size_t budget) {
  if (!bytes_) return false;
  if (node.hasChildren) {
    // The children become plain contents, so that the byte mutator can
    // change the structure below from inside.
    Bytes flat = node.prefix;
    for (const DerNode& child : node.children) writeNode(child, flat);
    node.contents = std::move(flat);
    node.children.clear();
    node.prefix.clear();
    node.hasChildren = false;
  }
  const size_t size = node.contents.size();
  const size_t room = size + std::min<size_t>(budget, size + 64);
  node.contents.resize(std::max<size_t>(room, 1));
  const size_t mutated = bytes_(node.contents.data(), size, room);
  node.contents.resize(std::min(mutated, room));
  return true;
}

bool DerMutator::changeLength(DerNode& node) {
  switch (below(6)) {
    case 0:
      node.form = DerNode::LengthForm::kShortest;
      node.lengthSkew = 0;
      return true;
    case 1:
      node.form = DerNode::LengthForm::kLong;
      node.longOctets = 1 + static_cast<int>(below(5));  // up to the five-octet form
      return true;
    case 2:
      if (!node.hasChildren) return false;
      node.form = DerNode::LengthForm::kIndefinite;
      return true;
    case 3:
      node.lengthSkew = static_cast<int64_t>(below(5)) - 2;
      return true;
    default: {
      // A length no input holds: near 2^31, with the top bit set, or 2^32 - 1.
      static const int64_t kHuge[] = {0x7FFFFFFF, 0x7FFFFFF0, 0x80000000, 0xFFFFFFFF, 0x01000000};
      node.lengthSkew = kHuge[below(sizeof kHuge / sizeof kHuge[0])];
      return true;
    }
  }
}

bool DerMutator::changeIdentifier(DerNode& node) {
  const uint8_t first = node.firstIdentifierOctet();
  switch (below(4)) {
    case 0:
      node.identifier = {kInterestingIdentifiers[below(sizeof kInterestingIdentifiers)]};
      // A constructed identifier over primitive contents, or the other way
      // round, is what this edit is after; the contents stay as they are.
      return true;
    case 1:
      node.identifier[0] = static_cast<uint8_t>(first ^ 0x20);
      return true;
    case 2: {
      // The same tag number in the long form, with a leading 0x80 sometimes.
      const uint8_t number = static_cast<uint8_t>(first & 0x1F);
      node.identifier = {static_cast<uint8_t>(first | 0x1F)};
      if (oneIn(3)) node.identifier.push_back(0x80);
      node.identifier.push_back(number == 0x1F ? 0x1F : number);
      return true;
    }
    default: {
      // A large tag number, around the boundaries of the two and three
      // octet forms.
      static const uint32_t kNumbers[] = {31, 127, 128, 1000, 16383, 16384, 16511, 16512, 2097151};
      uint32_t number = kNumbers[below(sizeof kNumbers / sizeof kNumbers[0])];
      Bytes id = {static_cast<uint8_t>(first | 0x1F)};
      Bytes groups;
      do {
        groups.push_back(static_cast<uint8_t>(number & 0x7F));
        number >>= 7;
      } while (number);
      for (size_t i = groups.size(); i-- > 0;)
        id.push_back(static_cast<uint8_t>(groups[i] | (i ? 0x80 : 0)));
      node.identifier = id;
      return true;
    }
  }
}

bool DerMutator::replaceIdentifier(DerNode& node) {
  const KnownIdentifier& key = knownIdentifiers()[below(knownIdentifiers().size())];
  node.identifier = {0x06};
  node.hasChildren = false;
  node.children.clear();
  node.prefix.clear();
  node.contents.assign(key.octets, key.octets + key.count);
  return true;
}

bool DerMutator::lengthenIdentifier(DerNode& node, size_t budget) {
  const KnownIdentifier& key = knownIdentifiers()[below(knownIdentifiers().size())];
  const size_t old = node.contents.size();
  const size_t most = old + budget;
  size_t n;
  if (oneIn(2)) {
    // The key's length plus a multiple of 256: the same low length octet.
    const size_t multiples = most > key.count ? (most - key.count) / 256 : 0;
    if (multiples == 0) return false;
    static const size_t kFew[] = {1, 2, 256, 1024};
    size_t m = oneIn(2) ? kFew[below(4)] : 1 + below(multiples);
    m = std::min(m, multiples);
    n = key.count + 256 * m;
  } else {
    n = pickLongSize(std::max<size_t>(key.count + 1, 128), most);
    if (n == 0) return false;
  }
  const size_t tail = oneIn(3) ? 1 + below(key.count) : std::min<size_t>(2, key.count);
  node.identifier = {0x06};
  node.hasChildren = false;
  node.children.clear();
  node.prefix.clear();
  node.contents = identifierEndingLike(key, tail, n);
  return true;
}

bool DerMutator::lengthenValue(DerNode& node, size_t budget) {
  if (node.hasChildren) return false;
  const size_t old = node.contents.size();
  const size_t n = pickLongSize(old + 1, old + budget);
  if (n == 0) return false;
  Bytes grown(n);
  for (size_t i = 0; i < n; ++i) grown[i] = old ? node.contents[i % old] : 0x41;
  // An INTEGER keeps a sign octet and a top bit that needs it.
  if (node.firstIdentifierOctet() == 0x02 && n > 1) {
    grown[0] = 0x00;
    grown[1] = 0xC3;
  }
  node.contents = std::move(grown);
  return true;
}

bool DerMutator::edit(DerTree& tree, size_t budget) {
  std::vector<Slot> slots;
  collect(tree.elements, slots);
  if (slots.empty()) return false;
  std::vector<Slot> identifiers;
  for (const Slot& s : slots)
    if (isObjectId(s.node())) identifiers.push_back(s);
  const Slot any = slots[below(slots.size())];
  DerNode& node = any.node();
  switch (below(14)) {
    case 0:
    case 1:
      return mutateContents(node, budget);
    case 2:
      return changeLength(node);
    case 3: {  // repeat
      const size_t size = nodeSize(node);
      const size_t most = size ? budget / size : 0;
      if (most == 0) return false;
      static const size_t kCounts[] = {1, 2, 15, 16, 17, 255, 256};
      size_t count = oneIn(16) ? most : kCounts[below(sizeof kCounts / sizeof kCounts[0])];
      count = std::min(count, most);
      const DerNode copy = node;
      any.siblings->insert(any.siblings->begin() + static_cast<std::ptrdiff_t>(any.index + 1), count, copy);
      return true;
    }
    case 4:  // drop
      any.siblings->erase(any.siblings->begin() + static_cast<std::ptrdiff_t>(any.index));
      return true;
    case 5: {  // swap with a sibling
      if (any.siblings->size() < 2) return false;
      const size_t other = below(any.siblings->size());
      std::swap((*any.siblings)[any.index], (*any.siblings)[other]);
      return true;
    }
    case 6: {  // replaced by a copy of another element
      const DerNode copy = slots[below(slots.size())].node();
      if (nodeSize(copy) > nodeSize(node) + budget) return false;
      any.node() = copy;
      return true;
    }
    case 7:
      return changeIdentifier(node);
    case 8:
    case 9:
      return replaceIdentifier(identifiers.empty() ? node : identifiers[below(identifiers.size())].node());
    case 10:
    case 11:
      return lengthenIdentifier(
          identifiers.empty() ? node : identifiers[below(identifiers.size())].node(), budget);
    case 12:
      return lengthenValue(node, budget);
    default: {  // a known identifier inserted among the siblings
      DerNode id;
      replaceIdentifier(id);
      any.siblings->insert(any.siblings->begin() + static_cast<std::ptrdiff_t>(below(any.siblings->size() + 1)),
                           std::move(id));
      return true;
    }
  }
}

size_t DerMutator::mutate(uint8_t* data, size_t size, size_t maxSize) {
  DerTree original;
  // Now and then the byte mutator works on the whole input, so that what
  // the tree cannot express (a broken header) is still reached.
  if (oneIn(8) || !parseDer(data, size, &original)) return bytes_ ? bytes_(data, size, maxSize) : size;
  const size_t budget = maxSize > size ? maxSize - size : 0;
  for (int attempt = 0; attempt < 4; ++attempt) {
    DerTree tree = original;
    const size_t edits = 1 + below(3);
    bool changed = false;
    for (size_t i = 0; i < edits; ++i) changed = edit(tree, budget) || changed;
    if (!changed) continue;
    const Bytes out = writeDer(tree);
    if (out.empty() || out.size() > maxSize) continue;
    if (out.size() == size && std::memcmp(out.data(), data, size) == 0) continue;
    std::memcpy(data, out.data(), out.size());
    return out.size();
  }
  return bytes_ ? bytes_(data, size, maxSize) : size;
}

size_t DerMutator::crossOver(const uint8_t* a, size_t aSize, const uint8_t* b, size_t bSize,
                             uint8_t* out, size_t maxOut) {
  DerTree into, from;
  const bool readA = parseDer(a, aSize, &into);
  const bool readB = parseDer(b, bSize, &from);
  if (!readA && !readB) return 0;
  if (!readA || !readB) {
    // One tree: an element of it grafted into itself.
    if (!readA) into = from;
    from = into;
  }
  std::vector<Slot> targets, sources;
  collect(into.elements, targets);
  collect(from.elements, sources);
  const DerNode graft = sources[below(sources.size())].node();
  const Slot target = targets[below(targets.size())];
  if (oneIn(2))
    target.node() = graft;
  else
    target.siblings->insert(target.siblings->begin() + static_cast<std::ptrdiff_t>(target.index), graft);
  const Bytes written = writeDer(into);
  if (written.empty() || written.size() > maxOut) return 0;
  std::memcpy(out, written.data(), written.size());
  return written.size();
}

}  // namespace fuzz
}  // namespace velt
