/*
 * Finds the schema by looking beside the running executable first and falling back to the path
 * fixed at build time.
 */
#include "velt/installed_files.h"

#include <filesystem>
#include <system_error>

// Both are set by tools/CMakeLists.txt from the install directories.
#ifndef VELT_BIN_TO_SCHEMA
#define VELT_BIN_TO_SCHEMA "../share/velt/certificate.schema.json"
#endif
#ifndef VELT_INSTALLED_SCHEMA
#define VELT_INSTALLED_SCHEMA "/usr/local/share/velt/certificate.schema.json"
#endif

namespace velt_tool {

std::string schemaPath() {
  namespace fs = std::filesystem;
  const std::string self = executablePath();
  if (!self.empty()) {
    // With the default macro, /opt/bin/velt gives /opt/bin/../share/velt/certificate.schema.json,
    // folded to /opt/share/velt/certificate.schema.json without touching the disk.
    const fs::path beside =
        (fs::u8path(self).parent_path() / fs::u8path(VELT_BIN_TO_SCHEMA)).lexically_normal();
    // With an error_code, a failed lookup counts as no file instead of throwing.
    std::error_code error;
    if (fs::is_regular_file(beside, error)) return beside.u8string();
  }
  return VELT_INSTALLED_SCHEMA;
}

}  // namespace velt_tool
