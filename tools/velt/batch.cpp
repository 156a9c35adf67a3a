/*
 * Reads the inputs one after another, extracts their certificates and passes them to the command's
 * handler, while an ExitStatus gathers the outcome. A failure is recorded and the loop moves on,
 * so one bad input does not stop the rest. The context given to the handlers also builds the
 * labels and rejection messages, which keeps the wording alike across commands.
 */
#include "velt/batch.h"

#include <filesystem>
#include <system_error>

#include "velt/layers.h"
#include "velt/messages.h"
#include "velt/text_layout.h"

namespace velt_tool {
namespace {

// Folders are scan's to read; the other commands take files, and say so.
std::string unreadableMessage(const std::string& input, const std::string& error) {
  // The error_code overload keeps a failed lookup from throwing; the input then counts as no
  // folder and the plain error is returned.
  std::error_code ignored;
  if (input == "-" || !std::filesystem::is_directory(std::filesystem::u8path(input), ignored))
    return error;
  return error + "; 'velt scan " + input + "' reads the certificates in a folder";
}

}  // namespace

std::string CertificateContext::label() const {
  if (!severalInFile || !item) return shown(file);
  return shown(file) + "[" + std::to_string(item->index) + "]";
}

std::string CertificateContext::rejection(const std::string& what, int32_t code,
                                          Stage stage) const {
  return what + ": " + codeText(code, stage);
}

std::string CertificateContext::rejection(const std::string& what,
                                          const velt::inspect::DecodeError& error) const {
  std::string message = what + ": " + std::to_string(error.code);
  if (!error.reason.empty()) message += " " + error.reason;
  message += " (" + error.message + ")";
  if (!error.path.empty()) message += " at " + error.path;
  message += ", offset " + std::to_string(error.offset);
  // Both must be present, since a line without its column is not printed.
  if (error.line && error.column)
    message += ", line " + std::to_string(*error.line) + " column " + std::to_string(*error.column);
  return message;
}

int forEachCertificate(const std::vector<std::string>& inputs, const CertificateHandler& handler,
                       const RejectionHandler& onRejected, Reading reading) {
  ExitStatus status;
  for (const std::string& input : inputs) {
    const std::string name = displayName(input);
    InputFile file = readInput(input);
    if (!file.ok) {
      printError(name, unreadableMessage(input, file.error));
      status.ioError();
      continue;
    }
    // The file's octets go to the certificates found in it: a large file is
    // not held twice while its certificates are read.
    const FileCertificates found = extractCertificates(std::move(file.bytes), reading);
    // A moved-from vector has unspecified contents, so this assignment makes it definitely empty.
    file.bytes = std::vector<uint8_t>();
    if (found.kind == ContentKind::kEmpty) {
      printError(name, "empty, no certificate in it");
      status.rejected();
      continue;
    }
    CertificateContext context;
    context.file = name;
    context.kind = found.kind;
    // Rejected items count too, so a file with one good and one bad entry still gets indexed
    // labels.
    context.severalInFile = found.items.size() > 1;
    for (const CertificateItem& item : found.items) {
      // The pointer refers into found, which dies at the end of this input's pass; a handler must
      // not keep it.
      context.item = &item;
      if (item.status != 0) {
        // Rejected by the files layer before the library saw it.
        printError(context.label(),
                   context.rejection(item.stage == Stage::kPem ? "PEM block not decoded"
                                                               : "rejected",
                                     *item.error));
        if (onRejected) onRejected(context, item.status);
        status.rejected();
        continue;
      }
      if (!handler(context)) status.rejected();
    }
  }
  return status.value();
}

}  // namespace velt_tool
