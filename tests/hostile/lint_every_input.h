// The hostile programs hand every input they make to the linter as well
// where the build has it (VELT_HOSTILE_LINT, lint_every_input.cpp): each
// that the inspection reads is linted by every lint, with the signature
// check and its arithmetic, and each lint must answer. Without the linter
// the hook does nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velt {
namespace hostile {

#ifdef VELT_HOSTILE_LINT
void lintEveryLint(const uint8_t* der, size_t size);
#else
inline void lintEveryLint(const uint8_t*, size_t) {}
#endif

}  // namespace hostile
}  // namespace velt
