#include "types/x509/microsoft_extensions.h"

namespace velt {

CertificateTemplate::CertificateTemplate() { declareTable(*this); }

}  // namespace velt
