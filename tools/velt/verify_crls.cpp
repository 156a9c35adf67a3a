/*
 * Gathers the revocation lists of the named files in order and stops at the first file that cannot
 * be used; lists appended before a failure stay in out.
 */
#include "velt/verify_crls.h"

#include <utility>

#include "velt/layers.h"

namespace velt_tool {

bool readCrls(const std::vector<std::string>& files, std::vector<velt::inspect::Crl>& out,
              std::string& error) {
  for (const std::string& file : files) {
    InputFile input = readInput(file);
    if (!input.ok) {
      error = file + ": " + input.error;
      return false;
    }
    const FileCertificates found =
        extractCertificates(std::move(input.bytes), velt::files::Reading::kObjects);
    // Counted per file, since out may already hold lists from earlier files and its size would not
    // show that this one had none.
    size_t lists = 0;
    for (const CertificateItem& item : found.items) {
      if (item.object != velt::files::PkiObject::kCrl) continue;
      ++lists;
      Inspection inspection;
      inspectItem(item, inspection);
      if (!inspection.parsed) {
        error = file + ": a revocation list that does not decode: " + inspection.error.message +
                (inspection.error.path.empty() ? "" : " at " + inspection.error.path);
        return false;
      }
      out.push_back(std::move(inspection.crl));
    }
    if (lists == 0) {
      error = file + ": no revocation list in it";
      return false;
    }
  }
  return true;
}

}  // namespace velt_tool
