// Status codes of the runtime and of the exported functions. 0 is success;
// every failure is one of these negative values, never a bare number.
#pragma once

#include <cstdint>

namespace velt {

// Codes callers of the exported functions see.
constexpr int32_t kExtensionAbsent = -4004;   // also: an open type's factory gave no value
constexpr int32_t kCertUndecodable = -4007;   // also: text armour lines not found
constexpr int32_t kNullArgument = -4015;
constexpr int32_t kBufferTooSmall = -4016;
constexpr int32_t kOutOfMemory = -4018;

// Codes inside the library.
constexpr int32_t kNoTextDecoder = -4019;
constexpr int32_t kNotFound = -4031;
constexpr int32_t kBadObjectId = -10404;
constexpr int32_t kMalformed = -10405;
constexpr int32_t kUnexpectedTag = -10407;
constexpr int32_t kEmptyHolderCopy = -10501;
constexpr int32_t kNoValueForCopy = -10900;
// The base64 codec's (runtime/base64.h): a character outside the alphabet;
// "=" inside the text, or a lone final character (the text was cut).
constexpr int32_t kBase64BadCharacter = -10601;
constexpr int32_t kBase64BadPadding = -10602;

// Aliases that read better where an open type reports its factory's refusal
// or the armour scan reports missing marker lines.
constexpr int32_t kNoFactoryValue = kExtensionAbsent;
constexpr int32_t kArmourNotFound = kCertUndecodable;

// Decoding never nests deeper than this: every decodeChild counts one level.
// Real certificates stay below 20; hostile inputs that nest through open types
// (parameters inside parameters, requests inside names) stop here.
constexpr int kMaxNestingDepth = 64;

}  // namespace velt
