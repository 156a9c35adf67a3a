/*
 * Turns status codes and stages into words for messages. Both functions are plain lookups that
 * return string literals, so the result is not null and needs no freeing. Two of the codes mean
 * different things at different stages, so a caller has to pass the stage the code came from.
 */
#include "velt/codes.h"

#include "runtime/asn1_errors.h"

namespace velt_tool {

// The switch has no default, so a compiler can warn about a stage added without a name; kLibrary
// shares the final return.
const char* stageName(Stage stage) {
  switch (stage) {
    case Stage::kPem: return "pem";
    case Stage::kRuntime: return "runtime";
    case Stage::kLibrary: break;
  }
  return "library";
}

const char* codeMeaning(int32_t code, Stage stage) {
  switch (code) {
    case 0: return "success";
    case velt::kBase64BadCharacter: return "the PEM block holds a character outside base64";
    case velt::kBase64BadPadding: return "the PEM block's base64 is cut off or wrongly padded";
    // Any stage but kLibrary, kPem included, gets the second meaning.
    case velt::kExtensionAbsent:
      return stage == Stage::kLibrary ? "the extension is absent or its value does not decode"
                                      : "a value that its identifier selects could not be created";
    case velt::kCertUndecodable:
      return stage == Stage::kPem ? "the PEM block has no END line"
                                  : "the certificate cannot be decoded";
    case velt::kNullArgument: return "a null handle or required pointer";
    case velt::kBufferTooSmall: return "a buffer or record field is too small";
    case velt::kOutOfMemory: return "memory exhausted";
    case velt::kNoTextDecoder: return "text input without a text decoder";
    case velt::kNotFound: return "attribute or value not found";
    case velt::kBadObjectId: return "unacceptable OBJECT IDENTIFIER contents";
    case velt::kMalformed: return "malformed or inconsistent encoding";
    case velt::kUnexpectedTag: return "unexpected tag";
    case velt::kEmptyHolderCopy: return "copy from an empty holder";
    case velt::kNoValueForCopy: return "an open type created no value for a copy";
    default: return "unknown code";
  }
}

}  // namespace velt_tool
