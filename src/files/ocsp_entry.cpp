/*
 * Decodes one item as an OCSP response into a local and moves it into the shared Inspection only
 * on success, so a failure changes nothing there but the error.
 */
#include "files/ocsp_entry.h"

#include "inspect/ocsp_inspector.h"

namespace velt::files {

void inspectOcspItem(const CertificateItem& item, Inspection& out) {
  velt::inspect::OcspResponse response;
  const int32_t status =
      velt::inspect::inspectOcsp(item.der.data(), item.der.size(), response, &out.error);
  if (status != 0) {
    if (out.error.code == 0) out.error.code = status;
    if (!item.fromPem) out.error.offset += static_cast<int64_t>(item.offset);
    return;
  }
  out.ocspResponse = std::move(response);
  out.parsed = true;
}

}  // namespace velt::files
