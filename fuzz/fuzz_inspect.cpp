// The whole-certificate road of velt info, ext, scan and Python (and the
// other objects' beside it): the
// inspection, its JSON document written whole and streamed (the two must
// be the same octets, and strictly valid: UTF-8, no key twice, the schema's
// main shapes) and the text rendering of velt info (no control character
// but the newline). The structure-aware mutator edits the inputs; in the
// large-input run of scripts/test-fuzz.sh its list and length growth makes
// inputs of megabytes, where time and memory out of proportion show.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "inspect/certificate_json.h"
#include "inspect/inspector.h"
#include "inspect/json_writer.h"
#include "json_check.h"
#include "velt/certificate_text.h"

namespace {

[[noreturn]] void report(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  __builtin_trap();
}

void writeDocument(velt::inspect::JsonWriter& json, const velt_tool::Inspection& inspection) {
  if (!inspection.parsed) {
    velt::inspect::writeDecodeError(json, inspection.error);
    return;
  }
  json.beginObject();
  velt::inspect::writeCertificateMembers(json, inspection.certificate, &inspection.fingerprints);
  json.endObject();
}

// The other objects' road (info and scan read every object): the input as
// a file's entries of every kind (requests, bundle sets, a log's entries),
// each inspected by its kind, its JSON written and its text rendered.
void checkObjects(const std::vector<uint8_t>& input) {
  const velt::files::FileCertificates found =
      velt::files::extractCertificates(input, velt::files::Reading::kObjects);
  for (const velt::files::CertificateItem& item : found.items) {
    velt_tool::Inspection inspection;
    velt::files::inspectItem(item, inspection, nullptr);
    velt::inspect::JsonWriter json;
    json.beginObject();
    if (inspection.parsed)
      velt::files::writeParsedMembers(json, inspection);
    else
      velt::files::writeRejectedMembers(json, inspection);
    json.endObject();
    const std::string text = velt_tool::certificateText("fuzz", inspection);
    const std::string problem = velt::fuzz::checkPlainText(text);
    if (!problem.empty()) report("object text rendering", problem);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (size_t{4} << 20)) return 0;
  // Exactly sized, so that a read past the end is caught.
  const std::vector<uint8_t> input(data, data + size);
  velt_tool::Inspection inspection;
  inspection.parsed = velt::inspect::inspectCertificate(input.data(), input.size(),
                                                        inspection.certificate,
                                                        &inspection.error) == 0;
  velt::inspect::JsonWriter whole;
  writeDocument(whole, inspection);
  velt::fuzz::expectStream(whole.text());
  velt::inspect::JsonWriter streamed(velt::fuzz::streamPiece);
  writeDocument(streamed, inspection);
  streamed.flush();
  if (velt::fuzz::streamDiffers()) report("streamed JSON differs from the whole", "");
  if (inspection.parsed) {
    const std::string problem = velt::fuzz::checkCertificateJson(whole.text());
    if (!problem.empty()) report("invalid certificate JSON", problem);
  }
  const std::string text = velt_tool::certificateText("fuzz", inspection);
  const std::string problem = velt::fuzz::checkPlainText(text);
  if (!problem.empty()) report("text rendering", problem);
  checkObjects(input);
  return 0;
}
