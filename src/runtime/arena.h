// Arena: the memory of one decoded certificate. A tree is a few dozen values
// (list elements, open-type values, contents above the inline size) that are
// made together and die together, so the exported functions give each tree
// an arena: its values come from a few large blocks, and the blocks go back
// to the heap all at once when the arena dies, after the tree.
//
// Which arena is used is a property of the thread: an ArenaScope makes an
// arena current for its lifetime, and allocateBlock draws from the current
// arena when there is one, from the heap otherwise. Code that sets no scope
// (the tests, callers of the core library) allocates on the heap exactly as
// before. Each thread has its own current arena, so threads share nothing.
#pragma once

#include <cstddef>

namespace velt {

// Under the address sanitizer every allocation gets a block of its own, of
// exactly its size, so that a read or write from one value into the next is
// caught as it is on the heap; the blocks still die with the arena.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kArenaBlockPerAllocation = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kArenaBlockPerAllocation = true;
#else
constexpr bool kArenaBlockPerAllocation = false;
#endif
#else
constexpr bool kArenaBlockPerAllocation = false;
#endif

class Arena {
 public:
  Arena() = default;
  ~Arena();
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  // n bytes aligned for any value, valid until the arena dies; throws
  // std::bad_alloc when the heap has no room for a new block.
  void* allocate(size_t n);

  // Bytes taken from the heap so far, block headers included.
  size_t reservedBytes() const { return reserved_; }
  // Whether p lies in one of the arena's blocks.
  bool owns(const void* p) const;

 private:
  struct Block;
  void grow(size_t n);

  Block* blocks_ = nullptr;  // the newest block first
  unsigned char* cursor_ = nullptr;
  unsigned char* end_ = nullptr;
  size_t reserved_ = 0;
};

// The arena that allocateBlock draws from on this thread, or none.
Arena* currentArena();

// Makes an arena current on this thread for its lifetime and then restores
// the one that was current before (scopes nest).
class ArenaScope {
 public:
  explicit ArenaScope(Arena* arena);
  ~ArenaScope();
  ArenaScope(const ArenaScope&) = delete;
  ArenaScope& operator=(const ArenaScope&) = delete;

 private:
  Arena* former_;
};

// A block of n bytes from the current arena, or from the heap when there is
// none; throws std::bad_alloc when memory runs out. The block remembers
// where it came from, so releaseBlock needs no arena: it returns heap blocks
// to the heap and leaves arena blocks to their arena.
void* allocateBlock(size_t n);
void releaseBlock(void* block) noexcept;

}  // namespace velt
