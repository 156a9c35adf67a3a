// velt record: the CertInfoRecord exactly as VELT_GetCertInfo fills it, for
// callers of the exported functions who want to see what their application
// gets.
#include <cstdio>

#include "inspect/value_text.h"
#include "velt/commands.h"
#include "velt/messages.h"
#include "velt/summary.h"
#include "velt/text_convert.h"
#include "velt/text_layout.h"

namespace velt_tool {
namespace {

// Prints the summary record of each certificate, as aligned text or as a JSON object. runRecord
// gives forEachCertificate a handler that calls summarize once per certificate and passes the
// result to recordText or recordJson. Both read the same CertificateSummary: most values come from
// its CertInfoRecord, while the algorithm descriptions and the bit count come from the summary
// around it. A record with a field that did not fit is still printed, but its handler call returns
// false.
constexpr int kLabelWidth = 28;

// The indent counts towards the label width, so values line up at both indents: "version" at
// indent 2 takes 10 columns with its colon and gets 18 spaces. A label that reaches the width gets
// a single space instead. An empty value leaves just the label and colon, which appendName uses
// for its heading.
void appendLine(std::string& out, int indent, const std::string& label, const std::string& value) {
  std::string line(static_cast<size_t>(indent), ' ');
  line += label;
  line += ':';
  if (!value.empty()) {
    if (line.size() < static_cast<size_t>(kLabelWidth))
      line.resize(kLabelWidth, ' ');
    else
      line += ' ';
    line += value;
  }
  out += line;
  out += '\n';
}

// "1-2-840-113549-1-1-5 sha1WithRSAEncryption (kind 0)": the record's text,
// or the certificate's identifier when the registry does not hold it.
std::string algorithmText(const AlgorithmSummary& a) {
  std::string text = a.recordText.empty() ? a.id : a.recordText;
  if (text.empty()) text = "(none)";
  if (a.name) text += std::string(" ") + a.name;
  if (!a.parameterId.empty()) {
    text += ", parameters " + a.parameterId;
    if (const char* name = nameOfDashed(a.parameterId)) text += std::string(" ") + name;
  }
  text += " (kind " + std::to_string(a.kind);
  // Tests the same condition that made the text fall back to the identifier above, so the reader
  // can tell the two sources apart.
  if (a.recordText.empty()) text += ", not in the library's registry";
  text += ")";
  return text;
}

// A length of zero or below means the record holds no key. The bit count is added only when it is
// known: 270 bytes and 2048 bits give "270 bytes, 2048 bits", and without the bits just "270
// bytes".
std::string keySizeText(const CertificateSummary& s) {
  const int32_t bytes = s.record->publicKeyLength;
  if (bytes <= 0) return "(not in the record)";
  std::string text = std::to_string(bytes) + " bytes";
  if (s.keyBits > 0) text += ", " + std::to_string(s.keyBits) + " bits";
  return text;
}

void appendName(std::string& out, const char* label, const NameRecord& name) {
  appendLine(out, 2, label, "");
  for (const NameField& field : nameFields()) {
    // Each field.slot is a pointer to a member of NameRecord, so one table serves both issuer and
    // subject. Empty slots are skipped.
    const std::string value = slotText(name.*field.slot);
    if (!value.empty()) appendLine(out, 4, field.attribute, shown(terminalText(value)));
  }
}

std::string recordText(const CertificateContext& context, const CertificateSummary& s) {
  const CertInfoRecord& r = *s.record;
  std::string out = context.label() + "\n";
  appendLine(out, 2, "version", versionText(r.version));
  const std::string serial = slotText(r.serialNumber);
  // The text form explains an empty serial number; recordJson writes the empty string as it is.
  appendLine(out, 2, "serial number", serial.empty() ? "(does not fit the record)" : serial);
  appendLine(out, 2, "signature algorithm", algorithmText(s.signature));
  appendName(out, "issuer", r.issuer);
  appendLine(out, 2, "not before", slotText(r.notBefore));
  appendLine(out, 2, "not after", slotText(r.notAfter));
  appendName(out, "subject", r.subject);
  appendLine(out, 2, "public key", algorithmText(s.publicKey));
  appendLine(out, 2, "key size", keySizeText(s));
  return out;
}

// Missing values take two forms here: "text" stays an empty string when the record has none, while
// "name" and "parameters" become null.
void writeAlgorithm(JsonWriter& json, const AlgorithmSummary& a) {
  json.beginObject();
  json.key("text").string(a.recordText);
  json.key("kind").number(int64_t{a.kind});
  json.key("id").string(a.id);
  json.key("name");
  if (a.name)
    json.string(a.name);
  else
    json.null();
  json.key("parameters");
  if (a.parameterId.empty())
    json.null();
  else
    json.string(a.parameterId);
  json.endObject();
}

void writeName(JsonWriter& json, const NameRecord& name) {
  json.beginObject();
  for (const NameField& field : nameFields()) {
    const std::string value = slotText(name.*field.slot);
    if (!value.empty()) json.key(field.attribute).string(utf8Text(value));
  }
  json.endObject();
}

// The status is 0 or VELT_E_BUFFER_TOO_SMALL, because runRecord turns every other one away first.
// "status" therefore reads "parsed" in both cases, and "code" tells them apart.
std::string recordJson(const CertificateContext& context, const CertificateSummary& s,
                     int32_t status) {
  const CertInfoRecord& r = *s.record;
  JsonWriter json;
  json.beginObject();
  writeJsonOrigin(json, context.file, context.item->index);
  json.key("status").string("parsed");
  json.key("code").number(int64_t{status});
  json.key("version").string(versionText(r.version));
  json.key("versionValue").number(int64_t{r.version});
  json.key("serialNumber").string(slotText(r.serialNumber));
  json.key("signatureAlgorithm");
  writeAlgorithm(json, s.signature);
  json.key("issuer");
  writeName(json, r.issuer);
  json.key("notBefore").string(slotText(r.notBefore));
  json.key("notAfter").string(slotText(r.notAfter));
  json.key("subject");
  writeName(json, r.subject);
  json.key("publicKey").beginObject();
  json.key("algorithm");
  writeAlgorithm(json, s.publicKey);
  // A negative length must become 0 before the cast to size_t below, where it would turn into a
  // huge count and hexText would read far past the key.
  const int32_t bytes = r.publicKeyLength > 0 ? r.publicKeyLength : 0;
  json.key("bytes").number(int64_t{bytes});
  json.key("bits");
  if (s.keyBits > 0)
    json.number(int64_t{s.keyBits});
  else
    json.null();
  json.key("hex").string(velt::inspect::hexText(r.publicKey, static_cast<size_t>(bytes)));
  json.endObject();
  json.endObject();
  return json.text() + "\n";
}

}  // namespace

int runRecord(const Options& options) {
  const bool json = options.json;
  bool first = true;
  auto handler = [json, &first](const CertificateContext& context) {
    CertificateSummary summary;
    const int32_t status = summarize(context.item->der, summary);
    // -4016: one field did not fit the record; the rest is shown.
    if (status != 0 && status != VELT_E_BUFFER_TOO_SMALL) {
      if (json) writeOut(jsonRejection(context.file, context.item->index, status, Stage::kLibrary));
      printError(context.label(), context.rejection("rejected", status, Stage::kLibrary));
      return false;
    }
    // The blank line goes before each text record except the first, so none trails the output. A
    // rejected certificate returns earlier and leaves the flag untouched.
    if (!json && !first) writeOut("\n");
    first = false;
    writeOut(json ? recordJson(context, summary, status) : recordText(context, summary));
    // Only VELT_E_BUFFER_TOO_SMALL can still be set here. The record is already out, so the
    // message adds to it rather than replacing it.
    if (status != 0) {
      printError(context.label(), "summary incomplete: " + codeText(status, Stage::kLibrary));
      return false;
    }
    return true;
  };
  return forEachCertificate(options.inputs, handler,
                            json ? RejectionHandler(printJsonLayerRejection) : nullptr);
}

}  // namespace velt_tool
