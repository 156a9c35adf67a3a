// ScratchBuffer: working room for one text (a conversion, a rendering, an
// identifier's dashed text), on the stack for the short texts certificates
// carry and on the heap beyond. Such texts are made once per attribute or
// extension, so a heap block for each would cost more than the work on a
// short text itself.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace velt {

template <typename T, size_t InlineCount>
class ScratchBuffer {
 public:
  // Room for n elements; the elements are not initialised unless zeroed.
  explicit ScratchBuffer(size_t n, bool zeroed = false) {
    if (n > InlineCount) {
      // Room beyond what a vector can hold is memory exhaustion, like any
      // other allocation that fails.
      if (n > heap_.max_size()) throw std::bad_alloc();
      heap_.assign(n, T());
      data_ = heap_.data();
    } else if (zeroed) {
      for (size_t i = 0; i < n; ++i) inline_[i] = T();
    }
  }
  ScratchBuffer(const ScratchBuffer&) = delete;
  ScratchBuffer& operator=(const ScratchBuffer&) = delete;
  T* data() { return data_; }

 private:
  T inline_[InlineCount];
  std::vector<T> heap_;
  T* data_ = inline_;
};

}  // namespace velt
