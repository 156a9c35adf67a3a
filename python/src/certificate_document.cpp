/*
 * Wraps the caller's octets, copied, in a certificate item and lets the tool's inspection fill
 * out.
 */
#include "certificate_document.h"

#include <vector>

namespace velt_python {

void inspectDer(const uint8_t* der, size_t length, Inspection& out) {
  velt_tool::CertificateItem item;
  item.der.assign(der, der + length);
  velt_tool::inspectItem(item, out);
}

}  // namespace velt_python
