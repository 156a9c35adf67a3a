/*
 * Counts every deviation by code but lists only the first 32 of each. add keeps the tallies, and
 * finish, called after the last add, sorts the list and writes the surplus into it.
 */
#include "inspect/deviations.h"

#include <algorithm>

namespace velt::inspect {

DeviationLog::Tally& DeviationLog::tallyOf(std::string_view code) {
  for (Tally& tally : tallies_)
    if (tally.code == code) return tally;
  tallies_.push_back(Tally{code, 0});
  return tallies_.back();
}

bool DeviationLog::listed(std::string_view code) const {
  for (const Tally& tally : tallies_)
    if (tally.code == code) return tally.found < kDeviationsListedPerCode;
  return true;
}

void DeviationLog::add(std::string_view code, std::string path, int64_t offset,
                       std::string message) {
  Tally& tally = tallyOf(code);
  // The count goes up even when nothing is listed: the 33rd find sees 32, makes it 33 and returns.
  if (tally.found++ >= kDeviationsListedPerCode) return;
  Deviation& d = out_.emplace_back();
  d.code = code;
  d.path = std::move(path);
  d.offset = offset;
  d.message = std::move(message);
}

void DeviationLog::finish() {
  std::stable_sort(out_.begin(), out_.end(),
                   [](const Deviation& a, const Deviation& b) { return a.offset < b.offset; });
  for (const Tally& tally : tallies_) {
    if (tally.found <= kDeviationsListedPerCode) continue;
    // Searched from the end once the list is sorted; 40 found gives a more of 8.
    for (size_t i = out_.size(); i-- > 0;) {
      if (out_[i].code != tally.code) continue;
      out_[i].more = static_cast<uint32_t>(tally.found - kDeviationsListedPerCode);
      break;
    }
  }
}

}  // namespace velt::inspect
