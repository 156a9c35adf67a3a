// verify's and chain's inputs: the certificates of a file, of every file
// of a folder, or of the store libcrypto uses; and RFC 3339 times.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "velt/inspect/model.h"

namespace velt_tool {

// The parsed certificates of path (entries that do not parse are passed
// over); false with error set when path cannot be read.
bool readCertificates(const std::string& path, std::vector<velt::inspect::Certificate>& out,
                      std::string& error);

// The roots: a file, every file of a folder, or "system" (the file or
// folder libcrypto names, SSL_CERT_FILE and SSL_CERT_DIR honoured).
bool readRoots(const std::string& where, std::vector<velt::inspect::Certificate>& out,
               std::string& error);

// "2024-05-01T00:00:00Z", or with an offset ("+02:00") in place of Z, a
// fraction of a second passed over; none when the text is no such time.
std::optional<int64_t> parseRfc3339(const std::string& text);

// The SHA-256 of a certificate's DER in lower-case hex.
std::string sha256Hex(const velt::inspect::Certificate& certificate);

}  // namespace velt_tool
