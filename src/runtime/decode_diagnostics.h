// Where a decode failed. While a DiagnosticScope is active on the thread,
// every failing child of decodeChild is noted as the failure unwinds: the
// innermost element that failed gives the code and its offset in the input,
// and each enclosing value adds the failing component's name (or "[i]" for
// the i-th element of a list) in front. Nothing is noted on success, and
// without a scope the runtime does no more than read one thread-local
// pointer on the failure path.
//
// An optional component whose decoding fails is taken as absent; its note is
// kept, so that when its parent then fails (content left over, no CHOICE
// alternative chosen) the note goes on from there: the component that could
// not be read is named rather than only the parent. A note that does not
// continue through the element now failing starts again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/fast_tls.h"

namespace velt {

class Asn1Value;

struct DecodeFailure {
  int32_t code = 0;
  // Component names from the decoded root down to the failing element,
  // joined by "."; list elements as "[i]" ("tbsCertificate.extensions[2].
  // extnValue"); "" when the root itself failed.
  std::string path;
  int64_t offset = 0;  // of the failing element in the input, -1 when outside it
};

class DiagnosticScope {
 public:
  // The input the decode reads: offsets are counted from input.
  DiagnosticScope(const uint8_t* input, size_t length);
  ~DiagnosticScope();
  DiagnosticScope(const DiagnosticScope&) = delete;
  DiagnosticScope& operator=(const DiagnosticScope&) = delete;

  // After root's decode failed with code: where. A note that does not reach
  // root is not root's: then the root itself is named (path "", offset 0).
  DecodeFailure failure(const Asn1Value& root, int32_t code) const;

  // The scope of this thread, or nullptr.
  static DiagnosticScope* active() { return tActive; }
  // decodeChild: child of parent failed with status; at is the element's
  // (or, for a missing component, the end of the parent's contents')
  // position in the input.
  void noteChildFailure(const Asn1Value& parent, const Asn1Value& child, const uint8_t* at,
                        int32_t status);

 private:
  struct Segment {
    const char* name;  // nullptr: a list element
    size_t index;
  };

  static thread_local DiagnosticScope* tActive VELT_FAST_TLS;

  const uint8_t* input_;
  size_t length_;
  DiagnosticScope* former_;
  std::vector<Segment> segments_;  // innermost first
  const Asn1Value* outermost_ = nullptr;  // the value the last segment lies in
  const uint8_t* outermostAt_ = nullptr;  // where the last segment's element stands
  int32_t code_ = 0;
  int64_t offset_ = 0;
};

}  // namespace velt
