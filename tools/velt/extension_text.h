// Each extension of the model for people: its name (or identifier), the
// critical mark, and its value decoded line by line; an unknown extension
// as hex, a known one that did not decode with the reason and its hex.
#pragma once

#include "velt/inspect/model.h"
#include "velt/text_layout.h"

namespace velt_tool {

// "[i] name (oid), critical" at depth, the value below it at depth + 1.
void appendExtension(TextLayout& out, int depth, size_t index,
                     const velt::inspect::Extension& extension);

}  // namespace velt_tool
