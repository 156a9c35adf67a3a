// The measured paths: velt's exported functions and its certificate tree,
// and the baselines (OpenSSL, mbedTLS, a bare DER walk). Each runs over one
// certificate and returns a small number derived from what it read, which
// the caller folds into a checksum so that nothing is optimised away; a
// negative number means the certificate was refused.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velt_bench {

using PathFunction = int (*)(const uint8_t* der, size_t length);

struct Path {
  const char* name;
  const char* what;
  PathFunction run;
  bool baseline;
};

// Every path, velt's first, then the baselines.
const Path* paths(size_t* count);
const Path* findPath(const char* name);

}  // namespace velt_bench
