// Dashed identifier texts that the parameter types preset. The factory table
// holds the full list; these are the ones constructors name.
#pragma once

namespace velt {

constexpr char kOidSha1[] = "1-3-14-3-2-26";
constexpr char kOidMgf1[] = "1-2-840-113549-1-1-8";
constexpr char kOidPSpecified[] = "1-2-840-113549-1-1-9";
constexpr char kOidHmacWithSha1[] = "1-2-840-113549-2-7";

}  // namespace velt
