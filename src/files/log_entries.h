// A log's get-entries response (RFC 6962, section 4.6): the JSON object
// {"entries": [{"leaf_input": base64, "extra_data": base64}, ...]} read for
// the certificates its entries carry. Each leaf_input is a MerkleTreeLeaf
// holding a TimestampedEntry: an x509_entry carries the certificate itself;
// a precert_entry carries the TBSCertificate the log signed, and the
// precertificate is the first element of extra_data's PrecertChainEntry.
//
// The JSON reader knows this shape and no other: member names and strings,
// with the other members' values passed over within a nesting bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velt::files {

// Objects and arrays nested deeper than this in a response are refused.
constexpr int kMaxLogJsonDepth = 32;

// Where a certificate came from in a response.
struct LogEntry {
  int64_t index = 0;       // its place in the entries array, from 0
  uint64_t timestamp = 0;  // the TimestampedEntry's, in milliseconds since 1970
  bool precert = false;    // a precert_entry (else an x509_entry)
  const char* typeName() const { return precert ? "precert_entry" : "x509_entry"; }
};

// One entry: its certificate's DER (size 0 when fault says why there is
// none; valid during the visit only) and where the entry's object begins in
// the text.
struct LogCertificate {
  LogEntry entry;
  std::basic_string_view<uint8_t> der;
  std::string fault;
  size_t offset = 0;
};

// Whether text starts (after white space) with "{", as a response does.
bool looksLikeLogEntries(std::string_view text);

// Calls visit on each entry in order; "" when text is a get-entries
// response, else what is wrong with it and *at where (no entry visited
// after the fault).
std::string forEachLogEntry(std::string_view text,
                            const std::function<void(const LogCertificate&)>& visit, size_t* at);

}  // namespace velt::files
