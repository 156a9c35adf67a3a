#include "velt/verify_crls.h"

#include <utility>

#include "files/code_meanings.h"
#include "files/crl_input.h"
#include "files/input.h"

namespace velt_tool {

bool readCrls(const std::vector<std::string>& files, std::vector<velt::inspect::Crl>& out,
              std::string& error) {
  for (const std::string& file : files) {
    velt::files::InputFile input = velt::files::readInput(file);
    if (!input.ok) {
      error = file + ": " + input.error;
      return false;
    }
    if (!velt::files::holdsCrls(input.bytes)) {
      error = file + ": no revocation list in it";
      return false;
    }
    for (velt::files::CrlInput& list : velt::files::crlsOf(std::move(input.bytes))) {
      if (list.status != 0) {
        error = file + ": a PEM block that gives no DER (" +
                velt::files::codeMeaning(list.status, velt::files::Stage::kPem) + ")";
        return false;
      }
      velt::inspect::DecodeError decodeError;
      velt::inspect::Crl& crl = out.emplace_back();
      if (!velt::inspect::inspectCrl(list.der.data(), list.der.size(), crl, decodeError)) {
        error = file + ": a revocation list that does not decode: " + decodeError.message +
                (decodeError.path.empty() ? "" : " at " + decodeError.path);
        return false;
      }
    }
  }
  return true;
}

}  // namespace velt_tool
