// What the library's codes, and the statuses of reading PEM blocks, mean,
// and where they were met: the tool and the Python module explain a
// rejection in the same words.
#pragma once

#include <cstdint>

namespace velt::files {

// Where a code was met: the PEM block (its END line, its base64), the
// runtime decoding DER octets (dumps), or the library (the exported
// functions, the inspection).
enum class Stage { kPem, kRuntime, kLibrary };

// "pem", "runtime" or "library", for JSON.
const char* stageName(Stage stage);

// A short English explanation of a code; "unknown code" for anything else.
const char* codeMeaning(int32_t code, Stage stage);

}  // namespace velt::files
