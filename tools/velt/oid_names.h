// Display names of well-known object identifiers, for the tool's output only:
// the library itself speaks in dashed identifier texts.
#pragma once

namespace velt_tool {

// The usual name of the identifier with this dashed text ("2-5-29-15" gives
// "keyUsage"), or nullptr.
const char* oidName(const char* dashedText);

// The RFC 5280 name of key usage bit i (0 digitalSignature .. 8
// decipherOnly), or nullptr.
const char* keyUsageName(int bit);
constexpr int kKeyUsageBits = 9;

}  // namespace velt_tool
