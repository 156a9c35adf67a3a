// The value of each known extension decoded through the type library into
// the model.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "inspect/certificate_model.h"

namespace velt::inspect {

// From e.oid (dotted) and e.der (the extnValue's contents) fills e.value for
// each extension the inspection knows. An unknown extension keeps an empty
// value and no error; a known one whose value does not decode (trailing
// octets included) keeps an empty value, and e.error says why: the code,
// its meaning and where in the value. Never throws but std::bad_alloc.
void inspectExtensionValue(Extension& e);

// Whether the inspection knows the extension with this dotted identifier.
bool isKnownExtension(const std::string& dottedOid);
// The dotted identifiers of every extension the inspection knows, in the
// order of its table (for tests that must try each).
std::vector<std::string_view> knownExtensions();

}  // namespace velt::inspect
