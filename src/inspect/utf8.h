// UTF-8 in the inspection layer: the model's texts are UTF-8 whatever the
// process code page, so the string types' contents are converted here from
// their own encodings, and octets that claim to be UTF-8 are repaired.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velt::inspect {

// Length of the well-formed UTF-8 sequence at s[i] (i < s.size()), or 0.
// Overlong forms, surrogates and values above U+10FFFF are ill-formed.
size_t utf8SequenceLength(std::string_view s, size_t i);

// The length of the well-formed UTF-8 start of text (text.size() when all
// of it is), found without a copy.
size_t wellFormedUtf8Length(std::string_view text);

// Replaces every ill-formed UTF-8 sequence by U+FFFD, one per octet that
// starts no well-formed sequence (already valid text comes back unchanged).
std::string sanitizeUtf8(std::string_view text);

// Appends the code point's UTF-8 form; a surrogate or a value above U+10FFFF
// becomes U+FFFD.
void appendUtf8(std::string& out, uint32_t codePoint);

}  // namespace velt::inspect
