// WalkRefusal: why the layout walk (runtime/layout_walk.h) refused an input.
// Apart from the walk, so that records of a walk's result need not include
// it.
#pragma once

#include <cstdint>

namespace velt {

// Why a walk refused an input.
enum class WalkRefusal : uint8_t {
  kNone,
  kMalformed,  // not what the type takes; the tree refuses it too
};

inline const char* walkRefusalText(WalkRefusal refusal) {
  switch (refusal) {
    case WalkRefusal::kNone: return "none";
    case WalkRefusal::kMalformed: return "not what the type takes";
  }
  return "?";
}

}  // namespace velt
