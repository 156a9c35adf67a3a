// Where a decode failed. While a DiagnosticScope describes a decode (its
// DecodeContext's diagnostics, given by the caller; a decode started
// without a context is described nowhere), every failing child of
// decodeChild is noted as the failure unwinds: the innermost element that failed gives the code and its offset in the input,
// and each enclosing value adds the failing component's name (or "[i]" for
// the i-th element of a list) in front. Nothing is noted on success, and
// without a scope the runtime does no more than test the context's pointer
// on the failure path.
//
// An optional component whose decoding fails is taken as absent; its note is
// kept, so that when its parent then fails (content left over, no CHOICE
// alternative chosen) the note goes on from there: the component that could
// not be read is named rather than only the parent. A note that does not
// continue through the element now failing starts again.
//
// A note also says why the element failed (DecodeReason): the header is
// asked again through the cursor when the note starts, and the few faults a
// header does not show (content left over, no alternative taking the
// element) are told by the value that finds them (noteFault). Inside a
// scope an element that runs past the end of the input is read again, from
// the failure path, with its contents cut at that end, so that the note
// names the innermost element the input ends in; such an element fails
// whatever its contents give, with kMalformed, the code its refused header
// gave.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/asn1_cursor.h"

namespace velt {

class Asn1Value;

// Why an element failed, in the words of the inspection's error reports.
enum class DecodeReason : uint8_t {
  kNone,
  kTruncated,               // the input ends inside the element
  kTrailingOctets,          // octets after the element that should be the whole input
  kLengthExceedsContainer,  // the element runs past the end of its container
  kContentLeftOver,         // octets after the value's components, or in a wrapper after its value
  kMissingComponent,        // a required component after the end of the contents
  kUnexpectedTag,           // the element is not of the type the place takes
  kNonMinimalLength,        // a length not in its shortest form where DER is required
  kBadValue,                // contents the type refuses (the default)
  kTooDeep,                 // nested beyond kMaxNestingDepth
};

// The report's word for a reason ("truncated", "content-left-over", ...);
// "" for kNone.
const char* decodeReasonWord(DecodeReason reason);

// A tag as read or expected: the class and form bits of the identifier's
// first octet and the number.
struct TagSeen {
  uint8_t classAndForm = 0;
  int32_t number = 0;
};

struct DecodeFailure {
  int32_t code = 0;
  // Component names from the decoded root down to the failing element,
  // joined by "."; list elements as "[i]" ("tbsCertificate.extensions[2].
  // extnValue"); "" when the root itself failed.
  std::string path;
  int64_t offset = 0;  // of the failing element in the input, -1 when outside it
  DecodeReason reason = DecodeReason::kNone;
  int64_t needed = 0;     // kTruncated: the octets the element needs
  std::string component;  // kMissingComponent: its name
  // kUnexpectedTag: the tags the place takes (several for a CHOICE; none
  // when they are not known) and the one found.
  std::vector<TagSeen> expected;
  TagSeen found;
};

class DiagnosticScope {
 public:
  // The input the decode reads: offsets are counted from input.
  DiagnosticScope(const uint8_t* input, size_t length);
  DiagnosticScope(const DiagnosticScope&) = delete;
  DiagnosticScope& operator=(const DiagnosticScope&) = delete;

  // After root's decode failed with code: where. A note that does not reach
  // root is not root's: then the root itself is named (path "", offset 0).
  DecodeFailure failure(const Asn1Value& root, int32_t code);

  // decodeChild: child of parent failed with status; at is the element's
  // (or, for a missing component, the end of the parent's contents')
  // position in the input. reason, when the caller knows it (a missing
  // component, the nesting bound); else the note asks the header at at.
  void noteChildFailure(const Asn1Value& parent, const Asn1Value& child, const uint8_t* at,
                        int32_t status, DecodeReason reason = DecodeReason::kNone);

  // A value found a fault its header does not show (content left over, no
  // alternative for the element at at); the note of its failure gives it.
  void noteFault(DecodeReason reason, const Asn1Value& value, const uint8_t* at) {
    pending_ = Pending{reason, &value, at};
  }

  // Whether the element at at, whose header was refused within the
  // available octets before its container's end, is read again with its
  // contents cut at the end of the input (Asn1Value::decodeCut): a scope
  // describes the decode, the header parses within the octets (into header) and its
  // contents do not fit them, the octets reach the end of the input, and
  // the element is the input's first or inside one so cut. contents is
  // then the length of what is left. Each element so cut is given to
  // noteTruncated once its decode ends.
  bool cutsAt(const uint8_t* at, int64_t available, ParsedHeader* header, int32_t* contents);
  // An element read cut (cutsAt) has been decoded as far as the input goes:
  // it fails as truncated, needing needed octets; parent is nullptr for
  // the root of the decode.
  void noteTruncated(const Asn1Value* parent, const Asn1Value& element, const uint8_t* at,
                     int64_t needed);
  // An element read cut that is not given to noteTruncated: the value
  // inside a wrapper read cut, which ends with the wrapper.
  void cancelCut() { --cutDepth_; }

 private:
  struct Segment {
    const char* name;  // nullptr: a list element
    size_t index;
  };

  struct Pending {
    DecodeReason reason = DecodeReason::kNone;
    const Asn1Value* value = nullptr;
    const uint8_t* at = nullptr;
  };
  // Why an element failed, as a note keeps it.
  struct Why {
    DecodeReason reason = DecodeReason::kNone;
    int64_t needed = 0;
    const char* component = nullptr;
    std::vector<TagSeen> expected;
    TagSeen found;
  };

  // Why value failed at at with available octets before the end of its
  // container: its header asked again, else the fault pending, else the
  // contents the type refuses. Takes the pending fault.
  Why classify(const Asn1Value& value, const uint8_t* at, int64_t available);
  // Starts a note at the element at.
  void start(const uint8_t* at, int32_t code, Why why);
  // Names child in parent's note.
  void appendSegment(const Asn1Value& parent, const Asn1Value& child, const uint8_t* at);

  const uint8_t* input_;
  size_t length_;
  std::vector<Segment> segments_;  // innermost first
  const Asn1Value* outermost_ = nullptr;  // the value the last segment lies in
  const uint8_t* outermostAt_ = nullptr;  // where the last segment's element stands
  int32_t code_ = 0;
  int64_t offset_ = 0;
  Why why_;
  Pending pending_;
  int cutDepth_ = 0;  // elements read cut (cutsAt) around the decode's position
};

}  // namespace velt
