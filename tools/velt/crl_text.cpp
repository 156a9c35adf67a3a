/*
 * Builds the text of one revocation list from its decoded form, from the label down to the
 * fingerprints, in a single TextLayout. The fingerprints come from the caller; nothing is hashed
 * here. The depth passed along sets the nesting: entries stand at 2, their fields at 3 and their
 * extensions at 4. The list and its entries share appendExtensions.
 */
#include "velt/crl_text.h"

#include "velt/certificate_text.h"
#include "velt/extension_text.h"
#include "velt/general_name_text.h"
#include "velt/text_layout.h"

namespace velt_tool {
namespace {

namespace model = velt::inspect;

void appendExtensions(TextLayout& out, int d, const std::vector<model::Extension>& extensions) {
  out.field(d, "extensions", extensions.empty() ? "(none)" : std::to_string(extensions.size()));
  for (size_t i = 0; i < extensions.size(); ++i) appendExtension(out, d + 1, i, extensions[i]);
}

void appendEntry(TextLayout& out, int d, size_t index, const model::RevokedEntry& entry) {
  out.line(d, "[" + std::to_string(index) + "] " + integerText(entry.serialNumber));
  out.field(d + 1, "revoked", utcText(entry.revocationDate));
  // A negative code means the entry gives no reason; 0 is a real code and is shown. If 7 has no
  // text, it reads "(unnamed) (7)".
  if (entry.reasonCode >= 0) {
    const std::string name = model::crlReasonText(entry.reasonCode);
    out.field(d + 1, "reason",
              (name.empty() ? std::string("(unnamed)") : name) + " (" +
                  std::to_string(entry.reasonCode) + ")");
  }
  if (entry.invalidityDate) out.field(d + 1, "invalid since", utcText(*entry.invalidityDate));
  // An entry without extensions stays silent, while the list itself shows "(none)": a long list
  // would otherwise repeat that line for entry after entry.
  if (!entry.extensions.empty()) appendExtensions(out, d + 1, entry.extensions);
}

}  // namespace

std::string crlText(const std::string& label, const model::Crl& crl,
                    const model::Fingerprints& fingerprints) {
  TextLayout out;
  out.line(0, label);
  out.field(1, "kind", "CRL");
  out.field(1, "version", std::to_string(crl.version));
  appendAlgorithm(out, 1, "signature algorithm", crl.signatureAlgorithm);
  if (crl.innerSignatureAlgorithm)
    appendAlgorithm(out, 1, "inner algorithm", *crl.innerSignatureAlgorithm);
  appendName(out, 1, "issuer", crl.issuer);
  out.field(1, "this update", utcText(crl.thisUpdate));
  out.field(1, "next update", crl.nextUpdate ? utcText(*crl.nextUpdate) : "(absent)");
  if (crl.crlNumber) out.field(1, "CRL number", integerText(*crl.crlNumber));
  if (crl.deltaCrlIndicator) out.field(1, "delta of CRL", integerText(*crl.deltaCrlIndicator));
  // A list that is present but empty shows 0, which differs from one left out of the encoding.
  out.field(1, "revoked", crl.revokedPresent ? std::to_string(crl.revoked.size()) : "(absent)");
  for (size_t i = 0; i < crl.revoked.size(); ++i) appendEntry(out, 2, i, crl.revoked[i]);
  appendExtensions(out, 1, crl.extensions);
  if (!crl.deviations.empty()) appendDeviations(out, 1, crl.deviations);
  out.field(1, "signature", "");
  out.hexLines(2, crl.signatureValue);
  out.field(1, "fingerprints", "");
  out.field(2, "SHA-1", fieldHex(fingerprints.sha1));
  out.field(2, "SHA-256", fieldHex(fingerprints.sha256));
  return out.text();
}

}  // namespace velt_tool
