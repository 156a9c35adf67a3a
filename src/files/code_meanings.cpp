/*
 * Words a code by the stage where it was met: PEM codes and stage-bound meanings are settled here,
 * and the rest goes to the inspection's codeMeaning.
 */
#include "files/code_meanings.h"

#include "inspect/inspector.h"
#include "runtime/asn1_errors.h"

namespace velt::files {

const char* stageName(Stage stage) {
  switch (stage) {
    case Stage::kPem: return "pem";
    case Stage::kRuntime: return "runtime";
    // Shares the last return with values outside the enum, so the result is never null.
    case Stage::kLibrary: break;
  }
  return "library";
}

const char* codeMeaning(int32_t code, Stage stage) {
  switch (code) {
    case velt::kBase64BadCharacter: return "the PEM block holds a character outside base64";
    case velt::kBase64BadPadding: return "the PEM block's base64 is cut off or wrongly padded";
    // The exported functions give these two codes their own, wider meanings.
    case velt::kExtensionAbsent:
      if (stage == Stage::kLibrary) return "the extension is absent or its value does not decode";
      break;
    case velt::kCertUndecodable:
      // Met at kRuntime or kLibrary, the same code gets the general wording below.
      if (stage == Stage::kPem) return "the PEM block has no END line";
      break;
    default: break;
  }
  return velt::inspect::codeMeaning(code);
}

}  // namespace velt::files
