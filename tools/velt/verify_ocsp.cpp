/*
 * Checks who signed an OCSP response and reports the verdict. The certificates of the issuer files
 * are pooled in one list, the first response in the input file is decoded, and both go to the
 * verifier; the options for name, time and purpose are not read on this path. Unusable input exits
 * with kExitUsageOrIo before any verdict, and a refused response with kExitRejected.
 */
#include "velt/verify_ocsp.h"

#include <cstdio>
#include <string>
#include <vector>

#include "velt/codes.h"
#include "velt/commands.h"
#include "velt/layers.h"
#include "velt/messages.h"
#include "velt/text_layout.h"
#include "velt/verify/ocsp.h"
#include "velt/verify_inputs.h"

namespace velt_tool {
namespace {

// The first OCSP response of the file; false with error set when it has
// none that parses.
bool readResponse(const std::string& path, velt::inspect::OcspResponse& out, std::string& error) {
  InputFile file = readInput(path);
  if (!file.ok) {
    error = displayName(path) + ": " + file.error;
    return false;
  }
  const FileCertificates found = extractCertificates(std::move(file.bytes), Reading::kObjects);
  for (const CertificateItem& item : found.items) {
    // Other kinds of object are skipped, but the first response decides: if it does not decode,
    // the read fails without trying a later one.
    if (item.object != velt::files::PkiObject::kOcspResponse) continue;
    Inspection inspection;
    velt::files::inspectItem(item, inspection, nullptr);
    if (!inspection.parsed) {
      error = displayName(path) + ": the OCSP response does not decode: " + inspection.error.message +
              (inspection.error.path.empty() ? "" : " at " + inspection.error.path);
      return false;
    }
    out = std::move(*inspection.ocspResponse);
    return true;
  }
  error = displayName(path) + ": no OCSP response in it";
  return false;
}

}  // namespace

int runOcspVerify(const Options& options) {
  std::string error;
  std::vector<velt::inspect::Certificate> given;
  for (const std::string& file : options.issuers) {
    // A file in which nothing parses adds no certificate and is no error, so given may reach the
    // verifier empty.
    if (!readCertificates(file, given, error)) {
      printError("verify", error);
      return kExitUsageOrIo;
    }
  }
  velt::inspect::OcspResponse response;
  if (!readResponse(options.inputs[0], response, error)) {
    printError("verify", error);
    return kExitUsageOrIo;
  }
  const velt::verify::OcspVerification result = velt::verify::verifyOcspResponse(response, given);
  // The JSON takes signer and message as they are, while the text forms pass them through shown
  // first.
  if (options.json) {
    JsonWriter json;
    json.beginObject().key("valid").boolean(result.valid);
    if (result.valid) {
      json.key("signer").string(result.signer).key("delegated").boolean(result.delegated);
    } else {
      json.key("code").string(result.code).key("message").string(result.message);
    }
    json.endObject();
    writeOut(json.text() + "\n");
  } else if (result.valid) {
    writeOut("valid: signed by " + shown(result.signer) +
             (result.delegated ? " (a delegated responder)\n" : " (the CA)\n"));
  } else {
    writeOut("not valid: " + result.code + ": " + shown(result.message) + "\n");
  }
  return result.valid ? kExitOk : kExitRejected;
}

}  // namespace velt_tool
