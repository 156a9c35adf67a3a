// velt dump: the whole decoded certificate as the runtime renders it.
#include "runtime/arena.h"
#include "runtime/byte_string.h"
#include "types/x509/certificate.h"
#include "velt/commands.h"
#include "velt/messages.h"
#include "velt/text_convert.h"

namespace velt_tool {

int runDump(const Options& options) {
  bool first = true;
  auto handler = [&first](const CertificateContext& context) {
    const velt::files::Octets& der = context.item->der;
    velt::ByteString text;
    {
      // The tree comes from an arena, as the library's own trees do, and
      // dies before the text is converted and written: a large input's
      // tree and its text are not held beside a copy of the text.
      velt::Arena arena;
      velt::ArenaScope scope(&arena);
      velt::Certificate certificate;
      const int32_t status = certificate.decode(der.data(), static_cast<int32_t>(der.size()),
                                                nullptr, velt::kFormatBinary);
      if (status != 0) {
        // The runtime's own code: more telling than the exported functions'
        // single "cannot be decoded".
        printError(context.label(), context.rejection("not decoded", status, Stage::kRuntime));
        return false;
      }
      certificate.render(text, 0);
    }
    if (!first) writeOut("\n");
    first = false;
    writeOut(context.label() + "\n");
    writeTerminalText(text.str());
    writeOut("\n");
    return true;
  };
  return forEachCertificate(options.inputs, handler);
}

}  // namespace velt_tool
