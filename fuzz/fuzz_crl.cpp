// The revocation list's road of velt info, velt lint and velt.load_crl: the
// inspection with its entries handed over one at a time, its JSON written
// whole and streamed (the same octets), the list lints and the text of
// velt info (no control character but the newline). The structure-aware
// mutator edits the inputs, so that long lists of entries and extensions
// are tried.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/crl_inspector.h"
#include "inspect/crl_json.h"
#include "inspect/json_writer.h"
#include "json_check.h"
#include "velt/crl_text.h"
#include "velt/lint.h"

namespace {

[[noreturn]] void report(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  __builtin_trap();
}

void writeDocument(velt::inspect::JsonWriter& json, const velt::inspect::Crl& crl) {
  json.beginObject();
  velt::inspect::writeCrlMembers(json, crl, nullptr);
  json.endObject();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t{4} << 20)) return 0;
  const std::vector<uint8_t> input(data, data + size);
  velt::inspect::Crl crl;
  velt::inspect::DecodeError error;
  if (velt::inspect::inspectCertificateList(input.data(), input.size(), crl, &error) != 0) return 0;
  velt::inspect::JsonWriter whole;
  writeDocument(whole, crl);
  velt::fuzz::expectStream(whole.text());
  velt::inspect::JsonWriter streamed(velt::fuzz::streamPiece);
  writeDocument(streamed, crl);
  streamed.flush();
  if (velt::fuzz::streamDiffers()) report("streamed JSON differs from the whole", "");
  std::vector<size_t> every(velt::lint::crlLints().size());
  for (size_t i = 0; i < every.size(); ++i) every[i] = i;
  (void)velt::lint::lintCrl(crl, every);
  const std::string problem = velt::fuzz::checkPlainText(velt_tool::crlText("fuzz", crl, {}));
  if (!problem.empty()) report("text rendering", problem);
  return 0;
}
