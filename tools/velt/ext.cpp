// velt ext: every extension of each certificate, decoded by the library's
// inspection.
#include <variant>

#include "inspect/certificate_json.h"
#include "inspect/extension_json.h"
#include "velt/commands.h"
#include "velt/extension_text.h"
#include "velt/layers.h"
#include "velt/messages.h"
#include "velt/text_layout.h"

namespace velt_tool {
namespace {

namespace model = velt::inspect;

// The heading is written even for an empty list, so a certificate without extensions still gives
// one line, "no extensions"; 1 gives "1 extension" and 3 gives "3 extensions".
std::string extText(const CertificateContext& context, const model::Certificate& c) {
  TextLayout out;
  const size_t n = c.extensions.size();
  out.line(0, context.label() + ": " +
                  (n == 0 ? "no extensions" : std::to_string(n) + (n == 1 ? " extension" : " extensions")));
  for (size_t i = 0; i < n; ++i) appendExtension(out, 1, i, c.extensions[i]);
  return out.text();
}

// The contract's Extension object. The core writes it only as a member of
// the whole certificate; this writes the same members for the list alone.
void writeExtension(JsonWriter& json, const model::Extension& e) {
  json.beginObject();
  json.key("oid").string(e.oid);
  json.key("name");
  model::writeStringOrNull(json, e.name);
  json.key("critical").boolean(e.critical);
  json.key("der");
  model::writeHex(json, e.der);
  // An extension the inspection does not know holds monostate and gets no value member; its octets
  // are still in der, which is written either way.
  if (!std::holds_alternative<std::monostate>(e.value)) {
    json.key("value");
    model::writeExtensionValue(json, e.value);
  }
  if (e.error) json.key("error").string(*e.error);
  json.endObject();
}

// Written to standard output as it is made: a value of a million names
// makes a long line.
void writeExtJson(const CertificateContext& context, const model::Certificate& c) {
  JsonWriter json(writeOutPiece);
  json.beginObject();
  writeJsonOrigin(json, context.file, context.item->index);
  json.key("status").string("parsed");
  json.key("extensions").beginArray();
  for (const model::Extension& e : c.extensions) writeExtension(json, e);
  json.endArray();
  json.endObject();
  json.flush();
  writeOut("\n");
}

// A known extension whose value did not decode: the certificate is not
// wholly understood.
bool everyValueDecoded(const CertificateContext& context, const model::Certificate& c) {
  // Goes through the whole list instead of stopping at the first error, so each undecoded
  // extension gets its own message.
  bool ok = true;
  for (size_t i = 0; i < c.extensions.size(); ++i) {
    if (!c.extensions[i].error) continue;
    printError(context.label(), "extension " + std::to_string(i) + " (" + c.extensions[i].oid +
                                    ") not decoded: " + *c.extensions[i].error);
    ok = false;
  }
  return ok;
}

}  // namespace

int runExt(const Options& options) {
  const bool json = options.json;
  bool first = true;
  auto handler = [json, &first](const CertificateContext& context) {
    Inspection inspection;
    inspectItem(*context.item, inspection);
    if (!inspection.parsed) {
      if (json) writeContractJson(context.file, context.item->index, inspection);
      printError(context.label(), context.rejection("rejected", inspection.error));
      return false;
    }
    if (!json && !first) writeOut("\n");
    first = false;
    if (json)
      writeExtJson(context, inspection.certificate);
    else
      writeOut(extText(context, inspection.certificate));
    return everyValueDecoded(context, inspection.certificate);
  };
  auto onRejected = [](const CertificateContext& context, int32_t) {
    Inspection inspection;
    inspectItem(*context.item, inspection);
    writeContractJson(context.file, context.item->index, inspection);
  };
  return forEachCertificate(options.inputs, handler,
                            json ? RejectionHandler(onRejected) : nullptr);
}

}  // namespace velt_tool
