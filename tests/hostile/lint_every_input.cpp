/*
 * Decodes one input, runs the full selection of lints over it with the signature check, and holds
 * each finding to a few general rules, whatever the lint.
 */
#include "hostile/lint_every_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "signatures/own_key.h"
#include "velt/inspect.h"
#include "velt/lint.h"

namespace velt {
namespace hostile {
namespace {

const std::vector<size_t>& everyLint() {
  static const std::vector<size_t> kAll = [] {
    std::vector<size_t> chosen;
    std::string unknown;
    EXPECT_TRUE(velt::lint::select({}, chosen, unknown));
    return chosen;
  }();
  return kAll;
}

}  // namespace

void lintEveryLint(const uint8_t* der, size_t size) {
  if (!der) return;
  velt::inspect::Certificate certificate;
  velt::inspect::DecodeError error;
  // An input the inspection refuses ends here without a failure; callers may pass such inputs.
  if (!velt::inspect::inspect(der, size, certificate, error)) return;
  const std::vector<size_t>& chosen = everyLint();
  const std::vector<velt::lint::Finding> findings =
      velt::lint::lint(certificate, chosen, velt::signatures::ownKeyCheck());
  // Fatal, because the loop pairs findings[k] with chosen[k] by position.
  ASSERT_EQ(findings.size(), chosen.size());
  for (size_t k = 0; k < findings.size(); ++k) {
    const velt::lint::Finding& f = findings[k];
    SCOPED_TRACE(std::string(velt::lint::lints()[chosen[k]].name));
    EXPECT_LE(static_cast<int>(f.result), static_cast<int>(velt::lint::Result::kFatal));
    // A finding says what it found; a place it names lies in the input.
    if (f.result != velt::lint::Result::kPass && f.result != velt::lint::Result::kNA &&
        f.result != velt::lint::Result::kNE) {
      EXPECT_FALSE(f.details.empty());
    }
    // Only the upper end is checked: for 100 octets, 99 passes and 100 fails, while a negative
    // offset passes.
    EXPECT_LT(f.offset, static_cast<int64_t>(size));
  }
}

}  // namespace hostile
}  // namespace velt
