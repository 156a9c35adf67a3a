// What the library's codes (and the tool's own decoder statuses) mean, and
// the tool's exit statuses.
#pragma once

#include <cstdint>

namespace velt_tool {

// Exit statuses: every certificate parsed; some certificate was rejected or
// some input held none; a usage or I/O error.
constexpr int kExitOk = 0;
constexpr int kExitRejected = 1;
constexpr int kExitUsageOrIo = 2;

// Where a code was met: the PEM block (its END line, its base64), the runtime decoding DER octets (dumps), or the
// exported functions.
enum class Stage { kPem, kRuntime, kLibrary };

// "pem", "runtime" or "library", for JSON.
const char* stageName(Stage stage);

// A short English explanation of a code; "unknown code" for anything else.
const char* codeMeaning(int32_t code, Stage stage);

// Collects the worst outcome of a run.
class ExitStatus {
 public:
  void rejected() { raise(kExitRejected); }
  void ioError() { raise(kExitUsageOrIo); }
  int value() const { return value_; }

 private:
  void raise(int v) {
    if (v > value_) value_ = v;
  }
  int value_ = kExitOk;
};

}  // namespace velt_tool
