// UTF-8 in the inspection layer: the model's texts are UTF-8 whatever the
// process code page, so the string types' contents are converted here from
// their own encodings, and octets that claim to be UTF-8 are repaired.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velt::inspect {

// Replaces every ill-formed UTF-8 sequence by U+FFFD, one per octet that
// starts no well-formed sequence (already valid text comes back unchanged).
std::string sanitizeUtf8(std::string_view text);

// Appends the code point's UTF-8 form; a surrogate or a value above U+10FFFF
// becomes U+FFFD.
void appendUtf8(std::string& out, uint32_t codePoint);

}  // namespace velt::inspect
