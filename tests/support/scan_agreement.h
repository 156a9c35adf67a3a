// The differential check of the certificate scan against the Certificate
// tree. The scan may always refuse; when it vouches for an input, the tree
// must decode the same octets, and every field the scan noted must hold the
// octets of the tree's value for it. Header-only and free of the test
// framework, so that the unit and corpus tests and the fuzz target share it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "types/x509/certificate.h"
#include "types/x509/certificate_scan.h"
#include "types/x509/name.h"

namespace velt {
namespace test {

struct ScanAgreement {
  bool vouched = false;      // scanCertificate said yes
  WalkRefusal refusal = WalkRefusal::kNone;  // why it did not
  std::string disagreement;  // one line per field that differs; empty when they agree
};

namespace scan_agreement_detail {

inline std::string hexOf(const uint8_t* p, int32_t n) {
  if (!p || n <= 0) return "(empty)";
  std::string s;
  char digits[4];
  for (int32_t i = 0; i < n && i < 64; ++i) {
    std::snprintf(digits, sizeof digits, i ? " %02X" : "%02X", p[i]);
    s += digits;
  }
  if (n > 64) s += " ...";
  return s;
}

// Collects the fields that differ.
class Comparison {
 public:
  Comparison(const uint8_t* data, int32_t length) : begin_(data), end_(data + length) {}

  void fail(const std::string& field, const std::string& what) {
    report_ += field;
    report_ += ": ";
    report_ += what;
    report_ += '\n';
  }

  // A noted span lies inside the scanned octets and holds exactly the
  // tree's content octets.
  void octets(const std::string& field, OctetSpan scanned, const uint8_t* tree, int32_t treeSize) {
    if (!inside(scanned)) {
      fail(field, "span outside the scanned octets");
      return;
    }
    if (scanned.size != treeSize ||
        (treeSize > 0 && std::memcmp(scanned.data, tree, static_cast<size_t>(treeSize)) != 0))
      fail(field, "scan " + hexOf(scanned.data, scanned.size) + ", tree " + hexOf(tree, treeSize));
  }
  void octets(const std::string& field, OctetSpan scanned, const Asn1Primitive& tree) {
    octets(field, scanned, tree.contents(), tree.contentLength());
  }

  void flag(const std::string& field, bool scanned, bool tree) {
    if (scanned != tree)
      fail(field, std::string("scan ") + (scanned ? "true" : "false") + ", tree " +
                      (tree ? "true" : "false"));
  }

  void time(const std::string& field, const ScannedTime& scanned, const Time& tree) {
    const Asn1Time* selected = tree.selected();
    uint8_t identifier = 0;
    if (selected == &tree.utcTime)
      identifier = 0x17;
    else if (selected == &tree.generalizedTime)
      identifier = 0x18;
    if (scanned.identifier != identifier) {
      fail(field + " identifier", "scan " + hexOf(&scanned.identifier, 1) + ", tree " +
                                      (identifier ? hexOf(&identifier, 1) : "no alternative"));
      return;
    }
    octets(field, scanned.contents, *selected);
  }

  // One attribute of a scanned name against the tree's: type, and for a
  // DirectoryString the alternative, its contents and the text it renders.
  void attribute(const std::string& where, OctetSpan type, uint8_t identifier, OctetSpan value,
                 const AttributeTypeAndValue& tree) {
    octets(where + " type", type, tree.type());
    // A value of another type (a UTF8String, a key info) the scan reads
    // and does not note: no record shows it.
    if (!dynamic_cast<const DirectoryString*>(tree.valueHolder()->inner())) return;
    Asn1Value* chosen = tree.value();
    const Asn1Primitive* string = dynamic_cast<const Asn1Primitive*>(chosen);
    if (!string) {
      fail(where, "the tree's DirectoryString has no alternative chosen");
      return;
    }
    if (identifier != chosen->tagNumber())
      fail(where + " identifier", "scan " + hexOf(&identifier, 1) + ", tree tag number " +
                                      std::to_string(chosen->tagNumber()));
    octets(where + " value", value, *string);
    if (!inside(value)) return;
    // The text as a caller sees it: up to the first zero octet.
    ByteString text;
    chosen->render(text, 0);
    std::vector<uint8_t> buffer(static_cast<size_t>(value.size > 0 ? value.size : 0) + 1);
    renderDirectoryStringOctets(identifier, value.data, value.size, buffer.data());
    const char* rendered = reinterpret_cast<const char*>(buffer.data());
    if (std::strcmp(rendered, text.c_str()) != 0)
      fail(where + " rendering",
           "scan \"" + std::string(rendered) + "\", tree \"" + text.c_str() + "\"");
  }

  // The attributes in name order, both as ScannedAttributes reads them from
  // the name's span and as the scan noted them (the first kCapacity).
  void name(const std::string& field, OctetSpan rdnSequence, const NameAttributes& noted,
            const Name& tree) {
    if (!inside(rdnSequence)) {
      fail(field, "span outside the scanned octets");
      return;
    }
    ScannedAttributes scanned(rdnSequence);
    const RDNSequence& rdns = tree.rdnSequence;
    bool walking = true;
    int32_t index = 0;
    for (size_t r = 0; r < rdns.count(); ++r) {
      const RelativeDistinguishedName* rdn = rdns.at(r);
      for (size_t a = 0; a < rdn->count(); ++a, ++index) {
        const std::string where = field + " attribute " + std::to_string(index);
        const AttributeTypeAndValue& atv = *rdn->at(a);
        OctetSpan type;
        OctetSpan value;
        uint8_t identifier = 0;
        if (walking && !scanned.next(&type, &identifier, &value)) {
          fail(where, "missing from the scan");
          walking = false;
        }
        if (walking) attribute(where, type, identifier, value, atv);
        if (index < noted.count && index < NameAttributes::kCapacity) {
          const ScannedAttribute& item = noted.items[index];
          attribute(where + " (noted)", OctetSpan{item.type, item.typeSize}, item.valueIdentifier,
                    OctetSpan{item.value, item.valueSize}, atv);
        }
      }
    }
    OctetSpan type;
    OctetSpan value;
    uint8_t identifier = 0;
    if (walking && scanned.next(&type, &identifier, &value))
      fail(field + " attribute " + std::to_string(index), "in the scan, not in the tree");
    // Noted: every attribute when complete, else as many as fit.
    const int32_t expected = index <= NameAttributes::kCapacity ? index : NameAttributes::kCapacity;
    if (noted.count != expected)
      fail(field + " noted count", "scan " + std::to_string(noted.count) + ", expected " +
                                       std::to_string(expected) + " of " + std::to_string(index));
    flag(field + " noted complete", noted.complete, index <= NameAttributes::kCapacity);
  }

  void extensions(const CertificateScan& scan, const TBSCertificate& tbs) {
    const bool present = tbs.extensions.isPresent();
    flag("hasExtensions", scan.hasExtensions, present);
    const size_t count = present ? tbs.extensions.count() : 0;
    if (scan.extensionCount < 0 || static_cast<size_t>(scan.extensionCount) != count)
      fail("extensionCount",
           "scan " + std::to_string(scan.extensionCount) + ", tree " + std::to_string(count));
    if (!scan.hasExtensions || !present) return;
    if (!inside(scan.extensions)) {
      fail("extensions", "span outside the scanned octets");
      return;
    }
    ScannedExtensions scanned(scan.extensions);
    for (size_t i = 0; i < count; ++i) {
      const std::string where = "extension " + std::to_string(i);
      ExtensionRecord e;
      if (!scanned.next(&e)) {
        fail(where, "missing from the scan");
        return;
      }
      const Extension* tree = tbs.extensions.at(i);
      octets(where + " id", e.idSpan(), tree->extnID);
      flag(where + " critical", e.critical, tree->isCritical());
      octets(where + " value", e.valueSpan(), tree->extnValue);
      // As the scan noted it (the first kCapacity).
      if (i < static_cast<size_t>(NotedExtensions::kCapacity)) {
        const ExtensionRecord& item = scan.notedExtensions.items[i];
        octets(where + " id (noted)", item.idSpan(), tree->extnID);
        if (item.idArcs != tree->extnID.arcCount())
          fail(where + " arcs (noted)", "scan " + std::to_string(item.idArcs) + ", tree " +
                                            std::to_string(tree->extnID.arcCount()));
        flag(where + " critical (noted)", item.critical, tree->isCritical());
        octets(where + " value (noted)", item.valueSpan(), tree->extnValue);
      }
    }
    ExtensionRecord extra;
    if (scanned.next(&extra))
      fail("extension " + std::to_string(count), "in the scan, not in the tree");
    flag("extensions noted complete", scan.notedExtensions.complete,
         count <= static_cast<size_t>(NotedExtensions::kCapacity));
  }

  std::string report() const { return report_; }

 private:
  bool inside(OctetSpan s) const {
    if (s.size < 0) return false;
    if (s.size == 0) return true;
    const auto p = reinterpret_cast<uintptr_t>(s.data);
    return p >= reinterpret_cast<uintptr_t>(begin_) &&
           p + static_cast<uintptr_t>(s.size) <= reinterpret_cast<uintptr_t>(end_);
  }

  const uint8_t* begin_;
  const uint8_t* end_;
  std::string report_;
};

}  // namespace scan_agreement_detail

// The fields of scan, made of the length octets at data, that differ from
// the tree's: one line each, empty when every field agrees.
inline std::string compareScanWithTree(const CertificateScan& scan, const Certificate& cert,
                                       const uint8_t* data, int32_t length) {
  scan_agreement_detail::Comparison c(data, length);
  const TBSCertificate& tbs = cert.tbsCertificate;
  c.flag("hasVersion", scan.hasVersion, tbs.version.isPresent());
  if (scan.hasVersion && tbs.version.isPresent()) c.octets("version", scan.version, tbs.version);
  c.octets("serialNumber", scan.serialNumber, tbs.serialNumber);
  c.name("issuer", scan.issuer, scan.issuerAttributes, tbs.issuer);
  c.time("notBefore", scan.notBefore, tbs.validity.notBefore);
  c.time("notAfter", scan.notAfter, tbs.validity.notAfter);
  c.name("subject", scan.subject, scan.subjectAttributes, tbs.subject);
  c.octets("keyAlgorithm", scan.keyAlgorithm, tbs.subjectPublicKeyInfo.algorithm.type());
  c.octets("publicKey", scan.publicKey, tbs.subjectPublicKeyInfo.subjectPublicKey);
  c.extensions(scan, tbs);
  c.octets("signatureAlgorithm", scan.signatureAlgorithm, cert.algorithm.type());
  return c.report();
}

// Scans length octets at data and, when the scan vouches for them, decodes
// the same octets into a Certificate and compares every noted field. A
// refusal as a shape the types do not take is checked too: the tree must
// refuse the same octets, so that the exported functions may answer such an
// input from the scan alone.
inline ScanAgreement checkScanAgainstTree(const uint8_t* data, int32_t length) {
  ScanAgreement result;
  CertificateScan scan;
  result.vouched = scanCertificate(data, length, &scan);
  result.refusal = scan.refusal;
  if (!result.vouched && result.refusal != WalkRefusal::kMalformed) return result;
  auto cert = std::make_unique<Certificate>();
  const int32_t status = cert->decode(data, length, nullptr, kFormatBinary);
  if (!result.vouched) {
    if (status == 0) result.disagreement = "decode: the scan refused as malformed, the tree decoded\n";
    return result;
  }
  if (status != 0) {
    result.disagreement =
        "decode: the scan vouched, the tree refused with status " + std::to_string(status) + "\n";
    return result;
  }
  result.disagreement = compareScanWithTree(scan, *cert, data, length);
  return result;
}

}  // namespace test
}  // namespace velt
