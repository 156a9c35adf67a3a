// velt lint: every certificate under the given paths judged by the chosen
// lints, on all cores, through scan's walk; and velt lint --list.
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "lint/findings_json.h"
#include "velt/commands.h"
#include "velt/lint.h"
#include "velt/lint/ocsp.h"
#include "velt/messages.h"
#include "velt/scan_hook.h"
#include "signatures/own_key.h"
#include "velt/text_layout.h"

namespace velt_tool {
namespace {

using velt::lint::Finding;
using velt::lint::LintInfo;
using velt::lint::Result;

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

std::string listJson(const LintInfo& l) {
  JsonWriter json;
  json.beginObject();
  json.key("name").string(l.name);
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
  for (const LintInfo& l : velt::lint::lints()) {
    if (options.json) {
      out += listJson(l);
      continue;
    }
    out += std::string(l.name) + "  (" + velt::lint::familyName(l.family) + ", " +
           std::string(l.citation) + ")\n    " + std::string(l.description) + "\n";
  }
  writeOut(out);
  return kExitOk;
}

class LintHook : public ScanHook {
 public:
  LintHook(const Options& options, std::vector<size_t> chosen)
      : json_(options.json),
        failLevel_(levelOf(options.failOn)),
        chosen_(std::move(chosen)),
        findingsJson_(chosen_),
        counts_(chosen_.size()) {}

  class LintWorker : public Worker {
   public:
    explicit LintWorker(const LintHook& hook) : hook_(hook), counts(hook.chosen_.size()) {}

    void certificate(const CertificateContext& context, int index, const Inspection& inspection,
                     std::string& lines) override {
      if (!inspection.parsed) {
        if (hook_.json_)
          lines += contractJson(context.file, index, inspection);
        else
          printError(context.label(), context.rejection("rejected", inspection.error));
        return;
      }
      const std::vector<Finding> findings =
          inspection.ocspResponse
              ? velt::lint::lint(*inspection.ocspResponse, hook_.chosen_)
              : velt::lint::lint(inspection.certificate, hook_.chosen_,
                                 velt::signatures::ownKeyCheck());
      for (size_t k = 0; k < findings.size(); ++k) {
        ++counts[k][static_cast<size_t>(findings[k].result)];
        if (atLeast(findings[k].result, hook_.failLevel_)) failed = true;
      }
      if (hook_.json_)
        hook_.appendCertificateJson(context.file, index, findings, lines);
      else
        lines += hook_.certificateText(context.label(), findings);
    }

    const LintHook& hook_;
    Counts counts;
    bool failed = false;
  };

  std::unique_ptr<Worker> worker() override { return std::make_unique<LintWorker>(*this); }

  void merge(Worker& worker) override {
    const auto& w = static_cast<LintWorker&>(worker);
    for (size_t k = 0; k < counts_.size(); ++k)
      for (size_t r = 0; r < kResults; ++r) counts_[k][r] += w.counts[k][r];
    failed_ = failed_ || w.failed;
  }

  // "lints": {NAME: {"pass": n, "NA": n, ...}} for every lint chosen.
  void summaryMembers(JsonWriter& json) const override {
    json.key("lints").beginObject();
    for (size_t k = 0; k < chosen_.size(); ++k) {
      json.key(info(k).name).beginObject();
      for (size_t r = 0; r < kResults; ++r)
        json.key(velt::lint::resultName(static_cast<Result>(r))).number(static_cast<int64_t>(counts_[k][r]));
      json.endObject();
    }
    json.endObject();
  }

  // The lints that found something, with the count of each result.
  std::string summaryText() const override {
    std::string out;
    size_t quiet = 0;
    for (size_t k = 0; k < chosen_.size(); ++k) {
      uint64_t found = 0;
      for (Result r : kListed) found += counts_[k][static_cast<size_t>(r)];
      if (found == 0) {
        ++quiet;
        continue;
      }
      out += "    " + std::string(info(k).name) + ":";
      for (size_t r = 0; r < kResults; ++r)
        if (counts_[k][r])
          out += " " + std::to_string(counts_[k][r]) + " " + velt::lint::resultName(static_cast<Result>(r));
      out += "\n";
    }
    return "  lints:                " + std::to_string(chosen_.size()) + " (" +
           std::to_string(quiet) + " found nothing)\n" + out;
  }

  bool failed() const override { return failed_; }

 private:
  const LintInfo& info(size_t k) const { return velt::lint::lints()[chosen_[k]]; }

  // The certificate's line, appended to lines: the lints' member from
  // pieces made once (lint/findings_json.h).
  void appendCertificateJson(const std::string& file, int index, const std::vector<Finding>& findings,
                             std::string& lines) const {
    JsonWriter json;
    json.beginObject();
    writeJsonOrigin(json, file, index);
    json.key("status").string("parsed");
    lines += json.text();
    findingsJson_.append(findings, lines);
    lines += "}\n";
  }

  // The certificate's findings by severity, nothing when all pass or do
  // not apply.
  std::string certificateText(const std::string& label, const std::vector<Finding>& findings) const {
    std::string out;
    for (Result severity : kListed)
      for (size_t k = 0; k < findings.size(); ++k) {
        const Finding& f = findings[k];
        if (f.result != severity) continue;
        out += "  " + std::string(velt::lint::resultName(severity)) + "  " + std::string(info(k).name);
        if (!f.details.empty()) out += ": " + shown(f.details);
        if (!f.path.empty()) out += " (at " + f.path + ")";
        out += " [" + std::string(info(k).citation) + "]\n";
      }
    return out.empty() ? out : label + ":\n" + out;
  }

  const bool json_;
  const Result failLevel_;
  const std::vector<size_t> chosen_;
  const velt::lint::FindingsJson findingsJson_;
  Counts counts_;
  bool failed_ = false;
};

}  // namespace

int runLint(const Options& options) {
  if (options.listLints) return listLints(options);
  velt::lint::Selection selection{options.lintInclude, options.lintExclude, options.lintSources};
  std::vector<size_t> chosen;
  std::string unknown;
  if (!velt::lint::select(selection, chosen, unknown)) {
    const std::string line = "velt lint: no lint or family '" + unknown + "'; see 'velt lint --list'\n";
    std::fputs(line.c_str(), stderr);
    return kExitUsageOrIo;
  }
  LintHook hook(options, std::move(chosen));
  return runScan(options, &hook);
}

}  // namespace velt_tool
