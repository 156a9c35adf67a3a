// velt lint: every object with lints under the given paths (certificates,
// revocation lists, OCSP responses) judged by the chosen lints of its kind,
// on all cores, through scan's walk; and velt lint --list.
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "lint/findings_json.h"
#include "velt/commands.h"
#include "velt/lint.h"
#include "velt/messages.h"
#include "velt/scan_hook.h"
#include "signatures/own_key.h"
#include "velt/text_layout.h"

namespace velt_tool {
namespace {

using velt::lint::Finding;
using velt::lint::Kind;
using velt::lint::LintInfo;
using velt::lint::Result;

constexpr size_t kKindCount = sizeof velt::lint::kKinds / sizeof velt::lint::kKinds[0];

constexpr size_t kResults = 7;  // pass, NA, NE, notice, warn, error, fatal
using Counts = std::vector<std::array<uint64_t, kResults>>;

// The severities the text output lists, worst first.
constexpr Result kListed[] = {Result::kFatal, Result::kError, Result::kWarn, Result::kNotice};

bool atLeast(Result result, Result level) {
  return static_cast<int>(result) >= static_cast<int>(level);
}

Result levelOf(const std::string& failOn) {
  if (failOn == "warn") return Result::kWarn;
  if (failOn == "notice") return Result::kNotice;
  return Result::kError;
}

std::string listJson(const LintInfo& l, const char* kind) {
  JsonWriter json;
  json.beginObject();
  json.key("name").string(l.name);
  json.key("kind").string(kind);
  json.key("family").string(velt::lint::familyName(l.family));
  json.key("source").string(l.source);
  json.key("citation").string(l.citation);
  json.key("effective").string(l.effective);
  json.key("ineffective").string(l.ineffective);
  json.key("description").string(l.description);
  json.endObject();
  return json.text() + "\n";
}

int listLints(const Options& options) {
  std::string out;
  // The certificate lints, then the revocation list lints, then the
  // response lints.
  for (Kind kind : velt::lint::kKinds)
    for (const LintInfo& l : velt::lint::lintsOf(kind)) {
      if (options.json) {
        out += listJson(l, velt::lint::kindName(kind));
        continue;
      }
      out += std::string(l.name) + "  (" + velt::lint::kindName(kind) + ", " +
             velt::lint::familyName(l.family) + ", " + std::string(l.citation) + ")\n    " +
             std::string(l.description) + "\n";
    }
  writeOut(out);
  return kExitOk;
}

// An object's findings by severity, nothing when all pass or do not
// apply: findings[k] is table[chosen[k]]'s.
std::string findingsText(const std::string& label, const std::vector<Finding>& findings,
                         const std::vector<LintInfo>& table, const std::vector<size_t>& chosen) {
  std::string out;
  for (Result severity : kListed)
    for (size_t k = 0; k < findings.size(); ++k) {
      const Finding& f = findings[k];
      if (f.result != severity) continue;
      const LintInfo& info = table[chosen[k]];
      out += "  " + std::string(velt::lint::resultName(severity)) + "  " + std::string(info.name);
      if (!f.details.empty()) out += ": " + shown(f.details);
      if (!f.path.empty()) out += " (at " + f.path + ")";
      out += " [" + std::string(info.citation) + "]\n";
    }
  return out.empty() ? out : label + ":\n" + out;
}

bool named(const std::vector<LintInfo>& table, const std::string& name) {
  for (const LintInfo& l : table)
    if (l.name == name) return true;
  return false;
}

// The lints chosen of one kind's table: the names given that are of the
// table, the families given. Given names of which none is the table's
// choose none of it.
std::vector<size_t> chosenOf(Kind kind, const Options& options) {
  const std::vector<LintInfo>& table = velt::lint::lintsOf(kind);
  velt::lint::Selection selection{{}, {}, options.lintSources};
  for (const std::string& name : options.lintInclude)
    if (named(table, name)) selection.include.push_back(name);
  for (const std::string& name : options.lintExclude)
    if (named(table, name)) selection.exclude.push_back(name);
  std::vector<size_t> chosen;
  std::string unknown;
  if (!options.lintInclude.empty() && selection.include.empty()) return chosen;
  if (!velt::lint::selectOf(kind, selection, chosen, unknown)) chosen.clear();
  return chosen;
}

// The kind of lints an entry read for the linter answers to
// (files::readsIn, Reading::kLinted).
Kind lintKindOf(const Inspection& inspection) {
  if (inspection.object == velt::files::PkiObject::kCrl) return Kind::kCrl;
  if (inspection.object == velt::files::PkiObject::kOcspResponse) return Kind::kOcsp;
  return Kind::kCertificate;
}

// One kind's lints as the run uses them: those chosen, their JSON pieces,
// and their tallies.
struct KindLints {
  explicit KindLints(Kind of, const Options& options)
      : kind(of),
        table(velt::lint::lintsOf(of)),
        chosen(chosenOf(of, options)),
        json(chosen, table) {}
  Kind kind;
  const std::vector<LintInfo>& table;
  std::vector<size_t> chosen;
  velt::lint::FindingsJson json;
};

class LintHook : public ScanHook {
 public:
  explicit LintHook(const Options& options)
      : json_(options.json),
        failLevel_(levelOf(options.failOn)),
        kinds_{KindLints(Kind::kCertificate, options), KindLints(Kind::kCrl, options),
               KindLints(Kind::kOcsp, options)} {
    for (size_t i = 0; i < kKindCount; ++i) counts_[i].resize(kinds_[i].chosen.size());
  }

  class LintWorker : public Worker {
   public:
    explicit LintWorker(const LintHook& hook) : hook_(hook) {
      for (size_t i = 0; i < kKindCount; ++i) counts[i].resize(hook.kinds_[i].chosen.size());
    }

    void certificate(const CertificateContext& context, int index, const Inspection& inspection,
                     std::string& lines) override {
      if (!inspection.parsed) {
        if (hook_.json_)
          lines += contractJson(context.file, index, inspection);
        else
          printError(context.label(), context.rejection("rejected", inspection.error));
        return;
      }
      const size_t k = static_cast<size_t>(lintKindOf(inspection));
      const KindLints& kind = hook_.kinds_[k];
      std::vector<Finding> findings;
      switch (kind.kind) {
        case Kind::kCrl: findings = velt::lint::lintCrl(inspection.crl, kind.chosen); break;
        case Kind::kOcsp: findings = velt::lint::lintOcsp(*inspection.ocspResponse, kind.chosen); break;
        case Kind::kCertificate:
          findings = velt::lint::lint(inspection.certificate, kind.chosen, velt::signatures::ownKeyCheck());
          break;
      }
      for (size_t i = 0; i < findings.size(); ++i) {
        ++counts[k][i][static_cast<size_t>(findings[i].result)];
        if (atLeast(findings[i].result, hook_.failLevel_)) failed = true;
      }
      if (hook_.json_)
        hook_.appendObjectJson(context.file, index, inspection, kind, findings, lines);
      else
        lines += findingsText(context.label(), findings, kind.table, kind.chosen);
    }

    const LintHook& hook_;
    std::array<Counts, kKindCount> counts;
    bool failed = false;
  };

  std::unique_ptr<Worker> worker() override { return std::make_unique<LintWorker>(*this); }

  void merge(Worker& worker) override {
    const auto& w = static_cast<LintWorker&>(worker);
    for (size_t i = 0; i < kKindCount; ++i)
      for (size_t k = 0; k < counts_[i].size(); ++k)
        for (size_t r = 0; r < kResults; ++r) counts_[i][k][r] += w.counts[i][k][r];
    failed_ = failed_ || w.failed;
  }

  // "lints": {NAME: {"pass": n, "NA": n, ...}} for every lint chosen, of
  // every kind (the names of the kinds' tables are apart).
  void summaryMembers(JsonWriter& json) const override {
    json.key("lints").beginObject();
    for (size_t i = 0; i < kKindCount; ++i)
      for (size_t k = 0; k < kinds_[i].chosen.size(); ++k) {
        json.key(kinds_[i].table[kinds_[i].chosen[k]].name).beginObject();
        for (size_t r = 0; r < kResults; ++r)
          json.key(velt::lint::resultName(static_cast<Result>(r))).number(static_cast<int64_t>(counts_[i][k][r]));
        json.endObject();
      }
    json.endObject();
  }

  // The lints that found something, with the count of each result.
  std::string summaryText() const override {
    std::string out;
    size_t quiet = 0;
    size_t chosen = 0;
    for (size_t i = 0; i < kKindCount; ++i)
      for (size_t k = 0; k < kinds_[i].chosen.size(); ++k) {
        ++chosen;
        uint64_t found = 0;
        for (Result r : kListed) found += counts_[i][k][static_cast<size_t>(r)];
        if (found == 0) {
          ++quiet;
          continue;
        }
        out += "    " + std::string(kinds_[i].table[kinds_[i].chosen[k]].name) + ":";
        for (size_t r = 0; r < kResults; ++r)
          if (counts_[i][k][r])
            out += " " + std::to_string(counts_[i][k][r]) + " " + velt::lint::resultName(static_cast<Result>(r));
        out += "\n";
      }
    return "  lints:                " + std::to_string(chosen) + " (" + std::to_string(quiet) +
           " found nothing)\n" + out;
  }

  bool failed() const override { return failed_; }

 private:
  // The object's line, appended to lines: its kind, then the lints' member
  // from pieces made once (lint/findings_json.h).
  void appendObjectJson(const std::string& file, int index, const Inspection& inspection,
                        const KindLints& kind, const std::vector<Finding>& findings,
                        std::string& lines) const {
    JsonWriter json;
    json.beginObject();
    writeJsonOrigin(json, file, index);
    json.key("status").string("parsed");
    json.key("kind").string(velt::files::kindOf(inspection));
    lines += json.text();
    kind.json.append(findings, lines);
    lines += "}\n";
  }

  const bool json_;
  const Result failLevel_;
  const std::array<KindLints, kKindCount> kinds_;
  std::array<Counts, kKindCount> counts_;
  bool failed_ = false;
};

}  // namespace

int runLint(const Options& options) {
  if (options.listLints) return listLints(options);
  // Every name given is a lint of one kind or another; the families are
  // checked by the certificate lints' selection.
  for (const auto* names : {&options.lintInclude, &options.lintExclude})
    for (const std::string& name : *names) {
      bool known = false;
      for (Kind kind : velt::lint::kKinds) known = known || named(velt::lint::lintsOf(kind), name);
      if (known) continue;
      const std::string line = "velt lint: no lint or family '" + name + "'; see 'velt lint --list'\n";
      std::fputs(line.c_str(), stderr);
      return kExitUsageOrIo;
    }
  std::vector<size_t> unused;
  std::string unknown;
  if (!velt::lint::select({{}, {}, options.lintSources}, unused, unknown)) {
    const std::string line = "velt lint: no lint or family '" + unknown + "'; see 'velt lint --list'\n";
    std::fputs(line.c_str(), stderr);
    return kExitUsageOrIo;
  }
  LintHook hook(options);
  return runScan(options, &hook);
}

}  // namespace velt_tool
