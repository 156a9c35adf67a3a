// The JSON lines the commands share.
#include "velt/commands.h"

#include <cstdio>

#include "inspect/certificate_json.h"
#include "velt/messages.h"

namespace velt_tool {

// The caller must have begun the object; it stays open for the members that follow.
void writeJsonOrigin(JsonWriter& json, const std::string& file, int index) {
  json.key("file").string(file);
  json.key("index").number(int64_t{index});
}

// For a rejection known only by its code and stage: the error text is looked up here, where
// printJsonLayerRejection takes the message from the item's own error.
std::string jsonRejection(const std::string& file, int index, int32_t code, Stage stage) {
  JsonWriter json;
  json.beginObject();
  writeJsonOrigin(json, file, index);
  json.key("status").string("rejected");
  json.key("code").number(int64_t{code});
  json.key("stage").string(stageName(stage));
  json.key("error").string(codeMeaning(code, stage));
  json.endObject();
  return json.text() + "\n";
}

namespace {

// Shared by contractJson and writeContractJson, so a line has the same members whether it is
// gathered in a string or streamed. The closing newline is left to them.
void writeContract(JsonWriter& json, const std::string& file, int index,
                   const Inspection& inspection) {
  json.beginObject();
  writeJsonOrigin(json, file, index);
  json.key("status").string(inspection.parsed ? "parsed" : "rejected");
  if (inspection.parsed)
    velt::files::writeParsedMembers(json, inspection);
  else
    velt::files::writeRejectedMembers(json, inspection);
  json.endObject();
}

}  // namespace

// The length is passed along because a string_view need not end in a NUL.
void writeOutPiece(std::string_view piece) {
  std::fwrite(piece.data(), 1, piece.size(), stdout);
}

std::string contractJson(const std::string& file, int index, const Inspection& inspection) {
  JsonWriter json;
  writeContract(json, file, index, inspection);
  return json.text() + "\n";
}

void writeContractJson(const std::string& file, int index, const Inspection& inspection) {
  // A certificate of a hundred thousand extensions makes a long line: it
  // goes out a piece at a time rather than whole.
  JsonWriter json(writeOutPiece);
  writeContract(json, file, index, inspection);
  // The newline goes straight to stdout, past the JsonWriter, so whatever the writer still holds
  // has to go out first or the line would break before its end.
  json.flush();
  writeOut("\n");
}

// Both context.item and the item's error must be set: they are dereferenced without a test.
void printJsonLayerRejection(const CertificateContext& context, int32_t code) {
  const CertificateItem& item = *context.item;
  JsonWriter json;
  json.beginObject();
  writeJsonOrigin(json, context.file, item.index);
  json.key("status").string("rejected");
  json.key("code").number(int64_t{code});
  json.key("stage").string(stageName(item.stage));
  const velt::inspect::DecodeError& error = *item.error;
  json.key("error").string(error.message);
  // The reason is left out when empty, while the offset is written in either case.
  if (!error.reason.empty()) json.key("reason").string(error.reason);
  json.key("offset").number(error.offset);
  json.endObject();
  writeOut(json.text() + "\n");
}

}  // namespace velt_tool
