// The whole certificate for a person (velt info): aligned sections, UTF-8
// texts, times in UTC, every extension decoded; a rejected certificate as
// its code, meaning, component path and offset. A request is shown in the
// same forms, its kind first (as a precertificate's is).
#pragma once

#include <string>
#include <vector>

#include <vector>

#include "velt/layers.h"
#include "velt/text_layout.h"

namespace velt_tool {

// The pieces the other objects' texts are made of.
// An algorithm and its parameters, at depth d.
void appendAlgorithm(TextLayout& out, int d, const char* label,
                     const velt::inspect::Algorithm& algorithm);
// A name's RFC 4514 text, and each attribute in encoding order: "CN: text
// (UTF8String)"; a value of no string type as "#hex (TYPE)"; the later
// attributes of a multi-valued RDN marked "+".
void appendName(TextLayout& out, int d, const char* label, const velt::inspect::Name& name);
// One line per deviation: "code at path (offset n): message"; a capped
// code says how many more it had.
void appendDeviations(TextLayout& out, int d,
                      const std::vector<velt::inspect::Deviation>& deviations);

// An OCSP response (velt/ocsp_text.cpp): the status, the responder, each
// single response, the extensions, the signature and each certificate it
// carries.
std::string ocspResponseText(const std::string& label,
                             const velt::inspect::OcspResponse& response);

// label: the certificate's name in messages (file, with [index] in a bundle).
std::string certificateText(const std::string& label, const Inspection& inspection);

}  // namespace velt_tool
