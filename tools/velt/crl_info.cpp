#include "velt/crl_info.h"

#include <utility>

#include "digests/fingerprints.h"
#include "files/crl_input.h"
#include "inspect/crl_json.h"
#include "velt/batch.h"
#include "velt/certificate_text.h"
#include "velt/commands.h"
#include "velt/crl_text.h"
#include "velt/messages.h"

namespace velt_tool {
namespace {

namespace model = velt::inspect;

// A list that gave no DER or did not decode: shown as a rejected object
// is, through the certificate's rejection.
void showRejected(const CertificateContext& context, const Inspection& rejected, bool json) {
  if (json)
    writeContractJson(context.file, context.item->index, rejected);
  else
    writeOut(certificateText(context.label(), rejected));
  printError(context.label(), context.rejection("rejected", rejected.error));
}

}  // namespace

bool showCrls(const std::string& file, std::vector<uint8_t>&& octets, bool json) {
  std::vector<velt::files::CrlInput> lists = velt::files::crlsOf(std::move(octets));
  bool allParsed = true;
  bool first = true;
  for (size_t i = 0; i < lists.size(); ++i) {
    velt::files::CrlInput& input = lists[i];
    CertificateItem item;
    item.index = static_cast<int>(i);
    item.offset = input.offset;
    CertificateContext context;
    context.file = file;
    context.item = &item;
    context.severalInFile = lists.size() > 1;
    if (!json && !first) writeOut("\n");
    first = false;
    Inspection rejected;
    if (input.status != 0) {
      rejected.stage = Stage::kPem;
      rejected.error.code = input.status;
      rejected.error.reason = "bad-pem";
      rejected.error.message = codeMeaning(input.status, Stage::kPem);
      rejected.error.offset = static_cast<int64_t>(input.offset);
      showRejected(context, rejected, json);
      allParsed = false;
      continue;
    }
    model::Crl crl;
    if (!model::inspectCrl(input.der.data(), input.der.size(), crl, rejected.error)) {
      showRejected(context, rejected, json);
      allParsed = false;
      continue;
    }
    // The input's octets are needed no more once the list holds its own.
    input.der = std::vector<uint8_t>();
    const model::Fingerprints fingerprints =
        velt::digests::fingerprintsOf(crl.der.data(), crl.der.size());
    if (!json) {
      writeOut(crlText(context.label(), crl, fingerprints));
      continue;
    }
    // A list of a hundred thousand entries makes a long line: it goes out a
    // piece at a time rather than whole.
    JsonWriter out(writeOutPiece);
    out.beginObject();
    writeJsonOrigin(out, file, item.index);
    model::writeCrlMembers(out, crl, &fingerprints);
    out.endObject();
    out.flush();
    writeOut("\n");
  }
  return allParsed;
}

}  // namespace velt_tool
