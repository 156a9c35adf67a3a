#include "velt/verify/ocsp.h"

#include <string_view>
#include <utility>
#include <variant>

#include "digests/fingerprints.h"
#include "signature.h"

namespace velt::verify {
namespace {

using velt::inspect::Bytes;
using velt::inspect::Certificate;
using velt::inspect::OcspResponse;

constexpr std::string_view kExtKeyUsage = "2.5.29.37";
constexpr std::string_view kOcspSigning = "1.3.6.1.5.5.7.3.9";
constexpr std::string_view kSha1 = "1.3.14.3.2.26";
constexpr std::string_view kSha256 = "2.16.840.1.101.3.4.2.1";

// The digest a CertID or a ResponderID's key hash was made with, of the
// octets; empty for another algorithm.
Bytes digestOf(std::string_view algorithm, const Bytes& octets) {
  const velt::inspect::Fingerprints both = velt::digests::fingerprintsOf(octets.data(), octets.size());
  if (algorithm == kSha1) return both.sha1;
  if (algorithm == kSha256) return both.sha256;
  return {};
}

// Whether the response's ResponderID names this certificate: its subject's
// octets, or the SHA-1 of its key's BIT STRING contents.
bool namesSigner(const OcspResponse& response, const Certificate& c) {
  if (response.responderName) return response.responderName->der == c.subject.der;
  return response.responderKeyHash &&
         digestOf(kSha1, c.subjectPublicKeyInfo.publicKey) == *response.responderKeyHash;
}

// Whether the certificate is the CA every single response's CertID names
// (the hashes of its subject and key); a response of none names no CA.
bool isNamedIssuer(const OcspResponse& response, const Certificate& c) {
  if (response.responses.empty()) return false;
  for (const velt::inspect::OcspSingleResponse& single : response.responses) {
    const std::string& algorithm = single.certId.hashAlgorithm.oid;
    if (digestOf(algorithm, c.subject.der) != single.certId.issuerNameHash ||
        digestOf(algorithm, c.subjectPublicKeyInfo.publicKey) != single.certId.issuerKeyHash)
      return false;
  }
  return true;
}

bool hasOcspSigning(const Certificate& c) {
  for (const velt::inspect::Extension& e : c.extensions) {
    if (e.oid != kExtKeyUsage) continue;
    const auto* eku = std::get_if<velt::inspect::ExtendedKeyUsage>(&e.value);
    if (!eku) return false;
    for (const velt::inspect::NamedOid& purpose : eku->purposes)
      if (purpose.oid == kOcspSigning) return true;
    return false;
  }
  return false;
}

OcspVerification refused(std::string code, std::string message) {
  OcspVerification out;
  out.code = std::move(code);
  out.message = std::move(message);
  return out;
}

}  // namespace

OcspVerification verifyOcspResponse(const OcspResponse& response,
                                    const std::vector<Certificate>& given) {
  if (!response.basic)
    return refused("not-basic", "the response carries no basic response to verify");
  // The signer: among the certificates given, then those the response carries.
  const Certificate* signer = nullptr;
  bool carried = false;
  for (const Certificate& c : given)
    if (!signer && namesSigner(response, c)) signer = &c;
  for (const Certificate& c : response.certificates)
    if (!signer && namesSigner(response, c)) {
      signer = &c;
      carried = true;
    }
  if (!signer)
    return refused("no-signer", "no certificate given or carried is the one the responderID names");
  const std::string code =
      checkSignedOctets(response.signatureAlgorithm, response.der.data() + response.tbsResponseData.offset,
                        response.tbsResponseData.size, response.signatureValue, *signer,
                        SignatureRules::kPath);
  if (!code.empty())
    return refused(code, "the response's signature does not verify with " + signer->subject.rfc4514 +
                             "'s key");
  OcspVerification out;
  out.signer = signer->subject.rfc4514;
  if (isNamedIssuer(response, *signer)) {
    // The CA itself: trusted only as the caller gave it, not as the
    // response carries it.
    for (const Certificate& c : given)
      if (c.der == signer->der) {
        out.valid = true;
        return out;
      }
    return refused("unauthorized-responder",
                   "the response is signed by its CA " + signer->subject.rfc4514 +
                       ", which is not among the certificates given");
  }
  // A delegated responder: id-kp-OCSPSigning, and issued by the CA the
  // responses name, which must be given.
  out.delegated = true;
  if (!hasOcspSigning(*signer))
    return refused("unauthorized-responder",
                   signer->subject.rfc4514 + " is not the CA and has no id-kp-OCSPSigning");
  for (const Certificate& ca : given) {
    if (!isNamedIssuer(response, ca)) continue;
    if (ca.subject.der != signer->issuer.der || !checkSignature(*signer, ca, SignatureRules::kPath).empty())
      return refused("unauthorized-responder",
                     signer->subject.rfc4514 + " is not issued by " + ca.subject.rfc4514);
    out.valid = true;
    return out;
  }
  // A responder's certificate given by the caller is trusted as given; one
  // the response carries needs its CA.
  if (!carried) {
    out.valid = true;
    return out;
  }
  return refused("unauthorized-responder",
                 "the CA of the responses is not given, so the carried responder " +
                     signer->subject.rfc4514 + " cannot be checked");
}

}  // namespace velt::verify
