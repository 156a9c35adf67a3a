// The shape every table of lints of an object other than a certificate
// takes (a revocation list's, crl_lint_unit.h; an OCSP response's,
// ocsp_lint_unit.h): a lint reads the object's Subject, and the table's
// registry puts its lints in name order and runs them. The certificate's
// lints (lint_unit.h) differ only in what their run asks first.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "lint/lint_unit.h"

namespace velt::lint {

template <typename Subject>
struct ObjectLint {
  LintInfo info;
  // Whether the lint applies (NA otherwise); nullptr: always.
  bool (*applies)(const Subject&);
  // kPass, kNA, or kError for a failure, which the run turns into the
  // severity of the lint's prefix.
  Finding (*check)(const Subject&);
};

template <typename Subject>
struct ObjectLintTable {
  const ObjectLint<Subject>* lints;
  size_t count;
};
template <typename Subject, size_t N>
constexpr ObjectLintTable<Subject> objectTableOf(const ObjectLint<Subject> (&lints)[N]) {
  return {lints, N};
}

// One kind's lints in name order with their dates in seconds, and their
// run in the order of decision: the lint's applicability, then its dates
// against the object's own date (NE), then its check.
template <typename Subject>
class ObjectRegistry {
 public:
  explicit ObjectRegistry(std::initializer_list<ObjectLintTable<Subject>> tables) {
    for (const ObjectLintTable<Subject>& table : tables)
      for (size_t i = 0; i < table.count; ++i)
        entries_.push_back({&table.lints[i], dateSeconds(table.lints[i].info.effective, INT64_MIN),
                            dateSeconds(table.lints[i].info.ineffective, INT64_MAX)});
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.lint->info.name < b.lint->info.name; });
    for (const Entry& e : entries_) infos_.push_back(e.lint->info);
  }

  const std::vector<LintInfo>& infos() const { return infos_; }

  // The chosen lints' answers (indexes of infos()), in force by dated (the
  // object's date in seconds); an index out of the table answers pass.
  std::vector<Finding> run(const Subject& subject, int64_t dated, const std::vector<size_t>& chosen) const {
    std::vector<Finding> out(chosen.size());
    for (size_t k = 0; k < chosen.size(); ++k) {
      if (chosen[k] >= entries_.size()) continue;
      const Entry& entry = entries_[chosen[k]];
      const ObjectLint<Subject>& l = *entry.lint;
      Finding& f = out[k];
      if (l.applies && !l.applies(subject)) {
        f.result = Result::kNA;
        continue;
      }
      if (dated < entry.from || dated >= entry.until) {
        f.result = Result::kNE;
        continue;
      }
      f = l.check(subject);
      if (f.result == Result::kError) f.result = failureSeverity(l.info.name);
    }
    return out;
  }

 private:
  struct Entry {
    const ObjectLint<Subject>* lint;
    int64_t from;
    int64_t until;
  };
  std::vector<Entry> entries_;
  std::vector<LintInfo> infos_;
};

}  // namespace velt::lint
