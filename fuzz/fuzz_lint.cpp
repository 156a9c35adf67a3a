// The linter on whatever the inspection reads: every lint answers every
// parsed certificate with a result of the vocabulary, a failure with its
// name's severity and words, whether the certificate counts as self-signed
// or not (the two answers of the caller's signature check).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "velt/inspect.h"
#include "velt/lint.h"

namespace {

[[noreturn]] void report(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  __builtin_trap();
}

class Answer : public velt::lint::SignatureCheck {
 public:
  explicit Answer(bool verifies) : verifies_(verifies) {}
  bool verifiesWithOwnKey(const velt::inspect::Certificate&) const override { return verifies_; }

 private:
  bool verifies_;
};

velt::lint::Result severityOf(std::string_view name) {
  if (name.rfind("w_", 0) == 0) return velt::lint::Result::kWarn;
  if (name.rfind("n_", 0) == 0) return velt::lint::Result::kNotice;
  return velt::lint::Result::kError;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t{1} << 20)) return 0;
  // Exactly sized, so that a read past the end is caught.
  const std::vector<uint8_t> input(data, data + size);
  velt::inspect::Certificate certificate;
  velt::inspect::DecodeError error;
  if (!velt::inspect::inspect(input.data(), input.size(), certificate, error)) return 0;
  static const std::vector<size_t> kAll = [] {
    std::vector<size_t> all;
    std::string unknown;
    velt::lint::select({}, all, unknown);
    return all;
  }();
  const Answer yes(true), no(false);
  for (const velt::lint::SignatureCheck* check :
       {static_cast<const velt::lint::SignatureCheck*>(nullptr), static_cast<const velt::lint::SignatureCheck*>(&yes),
        static_cast<const velt::lint::SignatureCheck*>(&no)}) {
    const std::vector<velt::lint::Finding> findings = velt::lint::lint(certificate, kAll, check);
    if (findings.size() != kAll.size()) report("answers", std::to_string(findings.size()));
    for (size_t k = 0; k < findings.size(); ++k) {
      const velt::lint::Finding& f = findings[k];
      const std::string_view name = velt::lint::lints()[kAll[k]].name;
      const auto r = f.result;
      if (r > velt::lint::Result::kFatal) report("result out of the vocabulary", std::string(name));
      const bool failed = r == velt::lint::Result::kNotice || r == velt::lint::Result::kWarn ||
                          r == velt::lint::Result::kError;
      if (failed && r != severityOf(name)) report("severity not the name's", std::string(name));
      if ((failed || r == velt::lint::Result::kFatal) && f.details.empty())
        report("a failure without words", std::string(name));
    }
  }
  return 0;
}
