// WalkRefusal: why the layout walk (runtime/layout_walk.h) left an input to
// the tree. Apart from the walk, so that records of a walk's result need not
// include it.
#pragma once

#include <cstdint>

namespace velt {

// Why a walk refused an input.
enum class WalkRefusal : uint8_t {
  kNone,
  kMalformed,    // not what the type takes; the tree refuses it too
  kOpenType,     // an open type's value the walk does not follow (a name
                 // attribute's value of a type of its own)
};

inline const char* walkRefusalText(WalkRefusal refusal) {
  switch (refusal) {
    case WalkRefusal::kNone: return "none";
    case WalkRefusal::kMalformed: return "not what the type takes";
    case WalkRefusal::kOpenType: return "open type not followed";
  }
  return "?";
}

}  // namespace velt
