#include "certificate_document.h"

#include <vector>

#include "digests/fingerprints.h"

namespace velt_python {

void inspectItem(const velt::files::CertificateItem& item, Inspection& out) {
  velt::files::inspectItem(item, out, velt::digests::fingerprintsOf);
}

void inspectDer(const uint8_t* der, size_t length, Inspection& out) {
  velt::files::CertificateItem item;
  item.der = velt::files::Octets(der, length);
  inspectItem(item, out);
}

}  // namespace velt_python
