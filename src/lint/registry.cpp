// Every lint, in name order, with its dates in seconds; the selection and
// the run in the order of decision: a Baseline Requirements lint is NA on a
// certificate that is not a TLS server certificate, then the lint's own
// applicability, then its dates (NE), then its check.
#include <algorithm>
#include <cstdint>

#include "lint/lint_unit.h"
#include "primitives/calendar.h"

namespace velt::lint {

// A text that is not ten characters long, or is "0000-01-01", yields the fallback, so the caller
// decides which way a missing date opens the range. Any other text is read by position as
// yyyy-mm-dd, without checking that its characters are digits.
int64_t dateSeconds(std::string_view date, int64_t fallback) {
  if (date.size() != 10 || date == "0000-01-01") return fallback;
  auto number = [&](size_t at, size_t n) {
    int64_t v = 0;
    for (size_t i = at; i < at + n; ++i) v = v * 10 + (date[i] - '0');
    return v;
  };
  return daysFromCivil(number(0, 4), number(5, 2), number(8, 2)) * 86400;
}

namespace {

// One lint with its dates as a half-open range: from is included, until is not. The pointer leads
// into the lint's own table and is kept for the life of the program, so those tables need static
// storage.
struct Entry {
  const Lint* lint;
  int64_t from;
  int64_t until;
};

// Parallel vectors: index i names the same lint in both. Callers choose indexes from infos, and
// lint() uses them on entries.
struct Registry {
  std::vector<Entry> entries;
  std::vector<LintInfo> infos;
};

const Registry& registry() {
  // Built on the first call and constant afterwards; initialisation of a local static is
  // thread-safe.
  static const Registry kRegistry = [] {
    Registry r;
    for (const LintTable& table : {rfcCertificateLints(), rfcExtensionLints(), rfcKeyLints(),
                                   rfcNameLints(), rfcEncodingLints(), cabfBrCaLints(),
                                   cabfBrSubscriberLints(), cabfBrNameLints(), cabfBrExtensionLints(),
                                   cabfBrKeyLints(), communityLints(), domainLints(),
                                   cabfBrOnionLints(), rfcNormalizationLints()})
      for (size_t i = 0; i < table.count; ++i)
        r.entries.push_back({&table.lints[i], dateSeconds(table.lints[i].info.effective, INT64_MIN),
                             dateSeconds(table.lints[i].info.ineffective, INT64_MAX)});
    // The sort must come before infos is filled, or the indexes of the two vectors would part. The
    // binary search in selectFrom() also depends on this name order.
    std::sort(r.entries.begin(), r.entries.end(),
              [](const Entry& a, const Entry& b) { return a.lint->info.name < b.lint->info.name; });
    for (const Entry& e : r.entries) r.infos.push_back(e.lint->info);
    return r;
  }();
  return kRegistry;
}

}  // namespace

Result failureSeverity(std::string_view name) {
  // rfind with position 0 matches at the start only, so a "w_" further inside a name does not
  // count.
  if (name.rfind("w_", 0) == 0) return Result::kWarn;
  if (name.rfind("n_", 0) == 0) return Result::kNotice;
  return Result::kError;
}

namespace {

// Leaves family unset when it returns false, so callers must test the result first.
bool knownFamily(const std::string& name, Family& family) {
  for (Family f : {Family::kRfc, Family::kCabfBr, Family::kCommunity})
    if (name == familyName(f)) {
      family = f;
      return true;
    }
  return false;
}

}  // namespace

const char* resultName(Result result) {
  switch (result) {
    case Result::kPass: return "pass";
    case Result::kNA: return "NA";
    case Result::kNE: return "NE";
    case Result::kNotice: return "notice";
    case Result::kWarn: return "warn";
    case Result::kError: return "error";
    case Result::kFatal: return "fatal";
  }
  return "";
}

const char* familyName(Family family) {
  switch (family) {
    case Family::kRfc: return "rfc";
    case Family::kCabfBr: return "cabf_br";
    case Family::kCommunity: return "community";
  }
  return "";
}

const std::vector<LintInfo>& lints() { return registry().infos; }

bool select(const Selection& selection, std::vector<size_t>& chosen, std::string& unknown) {
  return selectFrom(lints(), selection, chosen, unknown);
}

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::kCertificate: return "certificate";
    case Kind::kCrl: return "crl";
    case Kind::kOcsp: return "ocsp";
  }
  return "";
}

// Indexes chosen from one kind's list mean nothing in another's; lint() takes those of the
// certificate list.
const std::vector<LintInfo>& lintsOf(Kind kind) {
  switch (kind) {
    case Kind::kCrl: return crlLints();
    case Kind::kOcsp: return ocspLints();
    case Kind::kCertificate: break;
  }
  return lints();
}

bool selectOf(Kind kind, const Selection& selection, std::vector<size_t>& chosen, std::string& unknown) {
  return selectFrom(lintsOf(kind), selection, chosen, unknown);
}

// Exclusion is applied after inclusion and wins: including a and b while excluding b leaves a.
// Families then narrow what remains. An unknown name ends the call before chosen is cleared, so
// the caller's earlier choice survives a failure.
bool selectFrom(const std::vector<LintInfo>& all, const Selection& selection,
                std::vector<size_t>& chosen, std::string& unknown) {
  // Needs all sorted by name. The size of all stands for "not found", as no index can equal it.
  auto indexOf = [&](const std::string& name) -> size_t {
    const auto it = std::lower_bound(all.begin(), all.end(), name,
                                     [](const LintInfo& l, const std::string& n) { return l.name < n; });
    return it != all.end() && it->name == name ? static_cast<size_t>(it - all.begin()) : all.size();
  };
  // An empty include list starts with every lint in, and an empty families list likewise lets each
  // family through.
  std::vector<bool> included(all.size(), selection.include.empty());
  // Indexed by the numeric value of Family, so the count must grow with the enumeration.
  std::vector<bool> familyChosen(3, selection.families.empty());
  for (const std::string& name : selection.include) {
    const size_t i = indexOf(name);
    if (i == all.size()) {
      unknown = name;
      return false;
    }
    included[i] = true;
  }
  for (const std::string& name : selection.exclude) {
    const size_t i = indexOf(name);
    if (i == all.size()) {
      unknown = name;
      return false;
    }
    included[i] = false;
  }
  for (const std::string& name : selection.families) {
    Family f;
    if (!knownFamily(name, f)) {
      unknown = name;
      return false;
    }
    familyChosen[static_cast<size_t>(f)] = true;
  }
  chosen.clear();
  // Walking all in order gives ascending indexes without repeats, even if a name was included
  // twice.
  for (size_t i = 0; i < all.size(); ++i)
    if (included[i] && familyChosen[static_cast<size_t>(all[i].family)]) chosen.push_back(i);
  return true;
}

std::vector<Finding> lint(const Certificate& certificate, const std::vector<size_t>& chosen,
                          const SignatureCheck* signatures) {
  const Registry& r = registry();
  const Subject subject(certificate, signatures);
  // One finding for each chosen index, in the same order. An index out of range keeps its default
  // finding rather than shifting those after it.
  std::vector<Finding> out(chosen.size());
  for (size_t k = 0; k < chosen.size(); ++k) {
    if (chosen[k] >= r.entries.size()) continue;
    const Entry& entry = r.entries[chosen[k]];
    Finding& f = out[k];
    const Lint& l = *entry.lint;
    if (l.info.family == Family::kCabfBr && !subject.tlsServer) {
      f.result = Result::kNA;
      continue;
    }
    // A null applies means the lint has no condition of its own.
    if (l.applies && !l.applies(subject)) {
      f.result = Result::kNA;
      continue;
    }
    if (subject.notBefore < entry.from || subject.notBefore >= entry.until) {
      f.result = Result::kNE;
      continue;
    }
    f = l.check(subject);
    // A finding inside an extension the lint placed no nearer: the
    // extension's own offset.
    if (f.offset < 0 && !f.path.empty()) f.offset = subject.extensionOffset(f.path);
    // Checks need not know their severity: a kError becomes a warning or notice by the lint's name
    // prefix, and other results stay as the check gave them.
    if (f.result == Result::kError) f.result = failureSeverity(l.info.name);
  }
  return out;
}

}  // namespace velt::lint
