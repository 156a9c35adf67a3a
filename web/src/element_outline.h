// The elements of a run of DER octets, for the page's ASN.1 view of a
// refused certificate: each header the core's cursor reads, with its depth,
// down into every constructed element, as far as the headers read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velt::web {

// Bounds that keep the outline in proportion to what a page can show,
// whatever the octets hold.
constexpr int kMaxOutlineDepth = 48;
constexpr int kMaxOutlineElements = 4000;

// A JSON array of [offset, headerSize, length, depth, "type"], one per
// element in order of offset (length as the header gives it). An element
// whose contents run past their container is listed with what it holds of
// them, and ends its container's walk; where a header does not read, the
// walk of that container ends with [offset, 0, octetsLeft, depth, ""].
std::string elementOutline(const uint8_t* der, size_t size);

}  // namespace velt::web
