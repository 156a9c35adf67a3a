// velt dump: the whole decoded certificate as the runtime renders it.
#include "runtime/byte_string.h"
#include "types/x509/certificate.h"
#include "velt/commands.h"
#include "velt/messages.h"
#include "velt/text_convert.h"

namespace velt_tool {

int runDump(const Options& options) {
  bool first = true;
  auto handler = [&first](const CertificateContext& context) {
    const std::vector<uint8_t>& der = context.item->der;
    velt::Certificate certificate;
    const int32_t status = certificate.decode(der.data(), static_cast<int32_t>(der.size()), nullptr,
                                              velt::kFormatBinary);
    if (status != 0) {
      // The runtime's own code: more telling than the exported functions'
      // single "cannot be decoded".
      printError(context.label(), context.rejection("not decoded", status, Stage::kRuntime));
      return false;
    }
    velt::ByteString text;
    certificate.render(text, 0);
    if (!first) writeOut("\n");
    first = false;
    writeOut(context.label() + "\n" + terminalText(text.str()) + "\n");
    return true;
  };
  return forEachCertificate(options.inputs, handler);
}

}  // namespace velt_tool
