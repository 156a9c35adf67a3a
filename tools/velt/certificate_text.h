// The whole certificate for a person (velt info): aligned sections, UTF-8
// texts, times in UTC, every extension decoded; a rejected certificate as
// its code, meaning, component path and offset. A request is shown in the
// same forms, its kind first (as a precertificate's is).
#pragma once

#include <string>

#include <vector>

#include "velt/layers.h"
#include "velt/text_layout.h"

namespace velt_tool {

// The pieces another object's text (a revocation list's) shares: an
// algorithm with its parameters, a name attribute by attribute, the
// deviations one a line.
void appendAlgorithm(TextLayout& out, int d, const char* label, const velt::inspect::Algorithm& a);
void appendName(TextLayout& out, int d, const char* label, const velt::inspect::Name& name);
void appendDeviations(TextLayout& out, int d,
                      const std::vector<velt::inspect::Deviation>& deviations);

// label: the certificate's name in messages (file, with [index] in a bundle).
std::string certificateText(const std::string& label, const Inspection& inspection);

}  // namespace velt_tool
