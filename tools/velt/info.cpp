// velt info: each object whole (certificates, precertificates, requests, the
// entries of bundles and log entries), through the library's inspection;
// with --json, the contract objects, one per line.
#include "velt/certificate_text.h"
#include "velt/commands.h"
#include "velt/layers.h"
#include "velt/messages.h"

namespace velt_tool {

int runInfo(const Options& options) {
  const bool json = options.json;
  bool first = true;
  auto show = [json, &first](const CertificateContext& context, const Inspection& inspection) {
    if (json) {
      writeContractJson(context.file, context.item->index, inspection);
      return;
    }
    if (!first) writeOut("\n");
    first = false;
    writeOut(certificateText(context.label(), inspection));
  };
  auto handler = [&show](const CertificateContext& context) {
    Inspection inspection;
    inspectItem(*context.item, inspection);
    show(context, inspection);
    if (!inspection.parsed)
      printError(context.label(), context.rejection("rejected", inspection.error));
    return inspection.parsed;
  };
  // An entry the files layer rejected is reported by the loop, and shown
  // here as a rejected certificate.
  auto onRejected = [&show](const CertificateContext& context, int32_t) {
    Inspection inspection;
    inspectItem(*context.item, inspection);
    show(context, inspection);
  };
  return forEachCertificate(options.inputs, handler, onRejected, Reading::kObjects);
}

}  // namespace velt_tool
