#include "velt/batch.h"

#include "velt/layers.h"
#include "velt/messages.h"

namespace velt_tool {

std::string CertificateContext::label() const {
  if (!severalInFile || !item) return file;
  return file + "[" + std::to_string(item->index) + "]";
}

std::string CertificateContext::rejection(const std::string& what, int32_t code,
                                          Stage stage) const {
  std::string message = what + ": " + codeText(code, stage);
  if (kind == ContentKind::kUnknown) message += "; the input is neither PEM nor DER";
  return message;
}

std::string CertificateContext::rejection(const std::string& what,
                                          const velt::inspect::DecodeError& error) const {
  std::string message = what + ": " + std::to_string(error.code) + " (" + error.message + ")";
  if (!error.path.empty()) message += " at " + error.path;
  message += ", offset " + std::to_string(error.offset);
  if (kind == ContentKind::kUnknown) message += "; the input is neither PEM nor DER";
  return message;
}

int forEachCertificate(const std::vector<std::string>& inputs, const CertificateHandler& handler,
                       const PemFailureHandler& onPemFailure) {
  ExitStatus status;
  for (const std::string& input : inputs) {
    const std::string name = displayName(input);
    InputFile file = readInput(input);
    if (!file.ok) {
      printError(name, file.error);
      status.ioError();
      continue;
    }
    // The file's octets go to the certificates found in it: a large file is
    // not held twice while its certificates are read.
    const FileCertificates found = extractCertificates(std::move(file.bytes));
    file.bytes = std::vector<uint8_t>();
    if (found.kind == ContentKind::kEmpty) {
      printError(name, "empty, no certificate in it");
      status.rejected();
      continue;
    }
    if (found.kind == ContentKind::kPemWithoutCertificates) {
      printError(name, "no CERTIFICATE block in it (found '" + found.firstOtherLabel + "')");
      status.rejected();
      continue;
    }
    CertificateContext context;
    context.file = name;
    context.kind = found.kind;
    context.severalInFile = found.items.size() > 1;
    for (const CertificateItem& item : found.items) {
      context.item = &item;
      if (item.pemStatus != 0) {
        printError(context.label(),
                   "PEM block not decoded: " + codeText(item.pemStatus, Stage::kPem));
        if (onPemFailure) onPemFailure(context, item.pemStatus);
        status.rejected();
        continue;
      }
      if (!handler(context)) status.rejected();
    }
  }
  return status.value();
}

}  // namespace velt_tool
