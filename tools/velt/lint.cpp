// velt lint: every certificate under the given paths judged by the chosen
// lints, on all cores, through scan's walk; and velt lint --list.
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <filesystem>
#include <system_error>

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
  // The certificate lints, then the revocation list lints.
  const size_t certificateLints = velt::lint::lints().size();
  std::vector<LintInfo> all = velt::lint::lints();
  all.insert(all.end(), velt::lint::crlLints().begin(), velt::lint::crlLints().end());
  for (size_t i = 0; i < all.size(); ++i) {
    const LintInfo& l = all[i];
    if (options.json) {
      out += listJson(l, i < certificateLints ? "certificate" : "crl");
      continue;
    }
    out += std::string(l.name) + "  (" + velt::lint::familyName(l.family) + ", " +
           std::string(l.citation) + ")\n    " + std::string(l.description) + "\n";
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

  std::string certificateText(const std::string& label, const std::vector<Finding>& findings) const {
    return findingsText(label, findings, velt::lint::lints(), chosen_);
  }

  const bool json_;
  const Result failLevel_;
  const std::vector<size_t> chosen_;
  const velt::lint::FindingsJson findingsJson_;
  Counts counts_;
  bool failed_ = false;
};


bool named(const std::vector<LintInfo>& table, const std::string& name) {
  for (const LintInfo& l : table)
    if (l.name == name) return true;
  return false;
}

// The lints chosen of one table (the certificate lints, or the list lints):
// the names given that are of the table, the families given. Given names
// of which none is the table's choose none of it.
std::vector<size_t> chosenOf(const std::vector<LintInfo>& table, const Options& options,
                             bool (*select)(const velt::lint::Selection&, std::vector<size_t>&,
                                            std::string&)) {
  velt::lint::Selection selection{{}, {}, options.lintSources};
  for (const std::string& name : options.lintInclude)
    if (named(table, name)) selection.include.push_back(name);
  for (const std::string& name : options.lintExclude)
    if (named(table, name)) selection.exclude.push_back(name);
  std::vector<size_t> chosen;
  std::string unknown;
  if (!options.lintInclude.empty() && selection.include.empty()) return chosen;
  if (!select(selection, chosen, unknown)) chosen.clear();
  return chosen;
}

// The inputs that are files of revocation lists, linted here with the
// list lints (the scan passes such files over); the other inputs are left
// in rest for the scan.
int lintCrlFiles(const Options& options, std::vector<std::string>& rest) {
  ExitStatus status;
  const std::vector<size_t> chosen = chosenOf(velt::lint::crlLints(), options, velt::lint::selectCrlLints);
  const Result failLevel = levelOf(options.failOn);
  const std::vector<LintInfo>& table = velt::lint::crlLints();
  for (const std::string& input : options.inputs) {
    std::error_code ignored;
    if (input == "-" || !std::filesystem::is_regular_file(std::filesystem::u8path(input), ignored)) {
      rest.push_back(input);
      continue;
    }
    InputFile file = readInput(input);
    // A file of lists alone is linted here; one that holds anything else
    // goes to the scan whole.
    FileCertificates found =
        file.ok ? extractCertificates(std::move(file.bytes), velt::files::Reading::kObjects)
                : FileCertificates();
    bool lists = !found.items.empty();
    for (const CertificateItem& item : found.items)
      lists = lists && item.object == velt::files::PkiObject::kCrl;
    if (!lists) {
      rest.push_back(input);
      continue;
    }
    const std::string name = displayName(input);
    for (const CertificateItem& item : found.items) {
      const std::string label =
          found.items.size() > 1 ? shown(name) + "[" + std::to_string(item.index) + "]" : shown(name);
      Inspection inspection;
      inspectItem(item, inspection);
      if (!inspection.parsed) {
        printError(label, "rejected: " + inspection.error.message);
        status.rejected();
        continue;
      }
      const std::vector<Finding> findings = velt::lint::lintCrl(inspection.crl, chosen);
      for (const Finding& f : findings)
        if (atLeast(f.result, failLevel)) status.rejected();
      if (!options.json) {
        writeOut(findingsText(label, findings, table, chosen));
        continue;
      }
      JsonWriter json;
      json.beginObject();
      writeJsonOrigin(json, name, item.index);
      json.key("status").string("parsed");
      json.key("kind").string("crl");
      std::string line = json.text();
      velt::lint::FindingsJson(chosen, table).append(findings, line);
      writeOut(line + "}\n");
    }
  }
  return status.value();
}

}  // namespace

int runLint(const Options& options) {
  if (options.listLints) return listLints(options);
  // Every name given is a certificate lint's or a list lint's; the
  // families are checked by the certificate lints' selection.
  for (const auto* names : {&options.lintInclude, &options.lintExclude})
    for (const std::string& name : *names)
      if (!named(velt::lint::lints(), name) && !named(velt::lint::crlLints(), name)) {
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
  ExitStatus status;
  std::vector<std::string> rest;
  if (lintCrlFiles(options, rest) == kExitRejected) status.rejected();
  // Only files of lists given: no scan.
  if (rest.empty() && !options.inputs.empty()) return status.value();
  Options others = options;
  others.inputs = std::move(rest);
  LintHook hook(others, chosenOf(velt::lint::lints(), options, velt::lint::select));
  const int scanned = runScan(others, &hook);
  if (scanned == kExitRejected) status.rejected();
  if (scanned == kExitUsageOrIo) status.ioError();
  return status.value();
}

}  // namespace velt_tool
