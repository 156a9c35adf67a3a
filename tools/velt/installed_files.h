// Where the tool's installed companions are: found beside the running
// executable, so that an installation moved to another prefix still names
// its own files.
#pragma once

#include <string>

namespace velt_tool {

// The JSON Schema of the --json objects: PREFIX/share/velt/certificate.schema.json
// seen from the executable's PREFIX/bin, or where the build was configured
// to install it when that file is not there.
std::string schemaPath();

// The running executable's own path; empty when the system does not say.
std::string executablePath();

}  // namespace velt_tool
