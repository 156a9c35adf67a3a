/*
 * Tests for normalisation form C by building that form and comparing it with the input. Each code
 * point is expanded recursively, marks are put in class order, and the result is folded back into
 * its starters through compose. The table lookups are binary searches, so the included combining
 * class and decomposition tables must be sorted by code point. Without VELT_UNICODE_NFC only the
 * Hangul arithmetic changes text, so an answer from isNfc means something only when
 * haveNormalization is true.
 */
#include "lint/unicode_nfc.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace velt::lint {
namespace {

struct CombiningClass {
  uint32_t cp;
  uint8_t value;
};
// A canonical decomposition: to first, or to first and second (second 0).
struct Decomposition {
  uint32_t cp;
  uint32_t first;
  uint32_t second;
};
struct CodePointRange {
  uint32_t first;
  uint32_t last;
};

#ifdef VELT_UNICODE_NFC
#include "unicode_nfc_tables.inc"
#else
const CombiningClass kCombiningClasses[] = {{0, 0}};
const Decomposition kDecompositions[] = {{0, 0, 0}};
const CodePointRange kCompositionExclusions[] = {{0, 0}};
#endif

// Hangul syllables decompose and compose by arithmetic (Unicode 3.12).
constexpr uint32_t kSBase = 0xAC00, kLBase = 0x1100, kVBase = 0x1161, kTBase = 0x11A7;
constexpr uint32_t kLCount = 19, kVCount = 21, kTCount = 28;
constexpr uint32_t kNCount = kVCount * kTCount, kSCount = kLCount * kNCount;

uint8_t combiningClass(uint32_t cp) {
  const auto* end = std::end(kCombiningClasses);
  const auto* it = std::lower_bound(std::begin(kCombiningClasses), end, cp,
                                    [](const CombiningClass& c, uint32_t v) { return c.cp < v; });
  // A code point without a row has class 0, which makes it a starter.
  return it != end && it->cp == cp ? it->value : 0;
}

const Decomposition* decompositionOf(uint32_t cp) {
  const auto* end = std::end(kDecompositions);
  const auto* it = std::lower_bound(std::begin(kDecompositions), end, cp,
                                    [](const Decomposition& d, uint32_t v) { return d.cp < v; });
  // The test of first makes an all-zero row count as no mapping, so U+0000 decomposes to itself.
  return it != end && it->cp == cp && it->first != 0 ? it : nullptr;
}

void decompose(uint32_t cp, std::vector<uint32_t>& out) {
  if (cp >= kSBase && cp < kSBase + kSCount) {
    const uint32_t s = cp - kSBase;
    out.push_back(kLBase + s / kNCount);
    out.push_back(kVBase + (s % kNCount) / kTCount);
    // A remainder of 0 means no trailing consonant: U+AC00 gives two code points, U+AC01 gives
    // 1100 1161 11A8.
    if (s % kTCount != 0) out.push_back(kTBase + s % kTCount);
    return;
  }
  const Decomposition* d = decompositionOf(cp);
  if (!d) {
    out.push_back(cp);
    return;
  }
  // The database's mappings nest at most a few deep.
  decompose(d->first, out);
  if (d->second != 0) decompose(d->second, out);
}

// The primary composites: pairs whose composite is not excluded, by pair.
struct Composite {
  uint64_t pair;
  uint32_t cp;
};
// Widening before the shift keeps a in the high half; shifting a 32-bit value by 32 would be
// undefined.
uint64_t pairKey(uint32_t a, uint32_t b) { return static_cast<uint64_t>(a) << 32 | b; }

const std::vector<Composite>& composites() {
  // Built once, on first use, and sorted by pair because compose searches it by halves.
  static const std::vector<Composite> kComposites = [] {
    std::vector<Composite> out;
    for (const Decomposition& d : kDecompositions) {
      if (d.second == 0) continue;  // singletons never compose
      bool excluded = false;
      for (const CodePointRange& r : kCompositionExclusions) excluded = excluded || (d.cp >= r.first && d.cp <= r.last);
      if (!excluded) out.push_back({pairKey(d.first, d.second), d.cp});
    }
    std::sort(out.begin(), out.end(), [](const Composite& a, const Composite& b) { return a.pair < b.pair; });
    return out;
  }();
  return kComposites;
}

// The primary composite of a and b, 0 when none.
uint32_t compose(uint32_t a, uint32_t b) {
  // A leading consonant and a vowel: 1112 and 1161 give AC00 + (18 * 21 + 0) * 28 = D558.
  if (a >= kLBase && a < kLBase + kLCount && b >= kVBase && b < kVBase + kVCount)
    return kSBase + ((a - kLBase) * kVCount + (b - kVBase)) * kTCount;
  // Only a syllable without a trailing consonant takes one, and kTBase itself stands for none,
  // hence the strict comparison.
  if (a >= kSBase && a < kSBase + kSCount && (a - kSBase) % kTCount == 0 && b > kTBase &&
      b < kTBase + kTCount)
    return a + (b - kTBase);
  const std::vector<Composite>& all = composites();
  const uint64_t key = pairKey(a, b);
  const auto it = std::lower_bound(all.begin(), all.end(), key,
                                   [](const Composite& c, uint64_t k) { return c.pair < k; });
  return it != all.end() && it->pair == key ? it->cp : 0;
}

}  // namespace

bool haveNormalization() {
#ifdef VELT_UNICODE_NFC
  return true;
#else
  return false;
#endif
}

bool isNfc(const std::vector<uint32_t>& text) {
  std::vector<uint32_t> d;
  d.reserve(text.size());
  for (uint32_t cp : text) decompose(cp, d);
  // Canonical order: a stable sort of each run of non-starters by class.
  for (size_t i = 0; i < d.size();) {
    if (combiningClass(d[i]) == 0) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < d.size() && combiningClass(d[j]) != 0) ++j;
    // Stability matters: marks of equal class must keep their order, since swapping them would
    // make a different text.
    std::stable_sort(d.begin() + static_cast<std::ptrdiff_t>(i), d.begin() + static_cast<std::ptrdiff_t>(j),
                     [](uint32_t a, uint32_t b) { return combiningClass(a) < combiningClass(b); });
    i = j;
  }
  // Canonical composition (UAX #15, 1.3): each character joins the last
  // starter when nothing between them blocks it.
  std::vector<uint32_t> c;
  c.reserve(d.size());
  // SIZE_MAX means no starter yet, so leading marks are kept uncomposed.
  size_t starter = SIZE_MAX;
  uint8_t lastClass = 0;  // of the last character kept after the starter
  for (uint32_t cp : d) {
    const uint8_t cls = combiningClass(cp);
    if (starter != SIZE_MAX) {
      const bool adjacent = c.size() == starter + 1;
      // After a kept mark of class 220 one of 230 can still reach the starter, but a second 230 or
      // a new starter cannot.
      const bool blocked = !adjacent && (lastClass == 0 || lastClass >= cls);
      const uint32_t composite = blocked ? 0 : compose(c[starter], cp);
      if (composite != 0) {
        // The starter is replaced in place and can compose again, as 1100 1161 11A8 does through
        // AC00 to AC01. lastClass stays, because an absorbed mark blocks nothing.
        c[starter] = composite;
        continue;
      }
    }
    if (cls == 0) starter = c.size();
    lastClass = cls;
    c.push_back(cp);
  }
  return c == text;
}

}  // namespace velt::lint
