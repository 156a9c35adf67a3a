#include "runtime/arena.h"

#include <cstdint>
#include <new>

#include "runtime/fast_tls.h"

namespace velt {

namespace {

// Every block handed out is aligned to this, and so is every size an arena
// hands out: a value's members (pointers, 32-bit counts) need no more, and
// a tree is made of many small values, so each octet of rounding counts.
constexpr size_t kAlignment = 8;

// A certificate tree of the common kind (two names of a dozen attributes,
// a few extensions) takes about 30 KB, so one first block holds it; later
// blocks double up to a bound, so memory grows in step with the tree.
constexpr size_t kFirstBlock = 32 * 1024;
constexpr size_t kLargestBlock = 64 * 1024;

constexpr size_t roundUp(size_t n) { return (n + kAlignment - 1) & ~(kAlignment - 1); }

thread_local Arena* tCurrentArena VELT_FAST_TLS = nullptr;

// The header in front of every block of allocateBlock: where it came from.
// Its size keeps the block as aligned as the memory it was cut from.
struct BlockTag {
  uint32_t origin;
  uint32_t unused;
};
constexpr uint32_t kFromHeap = 0x50414548;   // "HEAP"
constexpr uint32_t kFromArena = 0x414E5241;  // "ARNA"
static_assert(sizeof(BlockTag) == kAlignment, "the tag keeps blocks aligned");

}  // namespace

struct Arena::Block {
  Block* next;
  size_t size;  // bytes after the header
  // The header, rounded up so that the bytes after it stay aligned.
  static constexpr size_t kHeader = roundUp(sizeof(Block*) + sizeof(size_t));
};

Arena::~Arena() {
  Block* b = blocks_;
  while (b) {
    Block* next = b->next;
    ::operator delete(b);
    b = next;
  }
}

void Arena::grow(size_t n) {
  size_t size = blocks_ ? blocks_->size * 2 : kFirstBlock;
  if (size > kLargestBlock) size = kLargestBlock;
  if (size < n) size = n;
  void* raw = ::operator new(Block::kHeader + size);  // throws std::bad_alloc
  Block* b = static_cast<Block*>(raw);
  b->next = blocks_;
  b->size = size;
  blocks_ = b;
  cursor_ = static_cast<unsigned char*>(raw) + Block::kHeader;
  end_ = cursor_ + size;
  reserved_ += Block::kHeader + size;
}

void* Arena::allocate(size_t n) {
  if (kArenaBlockPerAllocation) {
    if (n == 0) n = 1;
    void* raw = ::operator new(Block::kHeader + n);  // throws std::bad_alloc
    Block* b = static_cast<Block*>(raw);
    b->next = blocks_;
    b->size = n;
    blocks_ = b;
    reserved_ += Block::kHeader + n;
    return static_cast<unsigned char*>(raw) + Block::kHeader;
  }
  n = roundUp(n == 0 ? 1 : n);
  if (static_cast<size_t>(end_ - cursor_) < n) grow(n);
  void* p = cursor_;
  cursor_ += n;
  return p;
}

bool Arena::owns(const void* p) const {
  const auto* q = static_cast<const unsigned char*>(p);
  for (const Block* b = blocks_; b; b = b->next) {
    const auto* data = reinterpret_cast<const unsigned char*>(b) + Block::kHeader;
    if (q >= data && q < data + b->size) return true;
  }
  return false;
}

Arena* currentArena() { return tCurrentArena; }

ArenaScope::ArenaScope(Arena* arena) : former_(tCurrentArena) { tCurrentArena = arena; }

ArenaScope::~ArenaScope() { tCurrentArena = former_; }

void* allocateBlock(size_t n) {
  Arena* arena = tCurrentArena;
  BlockTag* tag;
  if (arena) {
    tag = static_cast<BlockTag*>(arena->allocate(sizeof(BlockTag) + n));
    tag->origin = kFromArena;
  } else {
    tag = static_cast<BlockTag*>(::operator new(sizeof(BlockTag) + n));
    tag->origin = kFromHeap;
  }
  return tag + 1;
}

void releaseBlock(void* block) noexcept {
  if (!block) return;
  BlockTag* tag = static_cast<BlockTag*>(block) - 1;
  // Arena blocks go back with their arena.
  if (tag->origin == kFromHeap) ::operator delete(tag);
}

}  // namespace velt
