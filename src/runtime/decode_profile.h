// Decoding profiles. The exported functions decode with the record profile:
// their limits (identifier arcs of at most four octets, a first identifier
// octet below 120, DSA parameters refused, name attributes of the
// DirectoryString alternatives only, parameters of the factory's type) are
// part of their codes and records and never change. The inspection decodes
// with the full profile, which reads what RFC 5280 allows: identifiers of
// any size, DSA parameters, name attributes of any type and parameters of
// any shape, each wildcard element keeping its class.
//
// The layout walk (runtime/layout_walk.h), the identifier's content rule and
// the tree's decode (in its DecodeContext, runtime/decode_context.h) take
// the profile as an argument, in DecodeOptions. A decode started without a
// context reads with the record profile.
#pragma once

namespace velt {

enum class DecodeProfile { kRecord, kFull };

// The options a decoding is given.
struct DecodeOptions {
  DecodeProfile profile = DecodeProfile::kRecord;

  constexpr bool fullProfile() const { return profile == DecodeProfile::kFull; }
};

// The exported functions' options.
constexpr DecodeOptions kRecordProfile{DecodeProfile::kRecord};

// The inspection's options.
constexpr DecodeOptions kFullProfile{DecodeProfile::kFull};

}  // namespace velt
