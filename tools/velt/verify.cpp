// velt verify: path validation of a certificate against roots, for a name,
// a time and a purpose.
#include <cstdio>
#include <string>
#include <vector>

#include "velt/codes.h"
#include "velt/commands.h"
#include "velt/messages.h"
#include "velt/verify_ocsp.h"
#include "velt/verify.h"
#include "velt/verify_crls.h"
#include "velt/verify_inputs.h"

namespace velt_tool {
namespace {

using velt::inspect::Certificate;

// The checks asked for, from the options; false with error set for a
// value that is wrong.
bool verifyOptions(const Options& options, velt::verify::Options& out, std::string& error) {
  // An empty option leaves its field of out as it was, here and for the time, key usages and
  // depth. Purpose differs: an empty string falls through to the error, so it must already hold
  // one of the three words.
  if (!options.name.empty()) out.name = options.name;
  if (!options.at.empty()) {
    out.at = parseRfc3339(options.at);
    // Tests that a time came back, not that it is non-zero, so a time whose value is 0 is
    // accepted.
    if (!out.at) {
      error = "'--at' needs an RFC 3339 time such as 2024-05-01T00:00:00Z";
      return false;
    }
  }
  if (options.purpose == "server") out.purpose = velt::verify::Purpose::kServer;
  else if (options.purpose == "client") out.purpose = velt::verify::Purpose::kClient;
  else if (options.purpose == "any") out.purpose = velt::verify::Purpose::kAny;
  else {
    error = "'--purpose' takes server, client or any";
    return false;
  }
  // Each EKU is appended, so one named twice is listed twice; the key usages below are bits of one
  // mask, where a repeat changes nothing.
  for (const std::string& eku : options.ekus) {
    const auto oid = velt::verify::ekuOid(eku);
    if (!oid) {
      error = "'--eku' takes serverAuth, clientAuth, codeSigning, emailProtection, "
              "timeStamping, OCSPSigning or a dotted identifier, not '" + eku + "'";
      return false;
    }
    out.requiredEkus.push_back(*oid);
  }
  for (const std::string& usage : options.keyUsages) {
    const auto bit = velt::verify::keyUsageBit(usage);
    if (!bit) {
      error = "'--key-usage' takes an RFC 5280 key usage name, not '" + usage + "'";
      return false;
    }
    out.requiredKeyUsage |= *bit;
  }
  if (!options.maxDepth.empty()) {
    const std::string& d = options.maxDepth;
    // One to three characters, all digits, so std::stoul below cannot throw: 007 gives 7, while
    // 1000, -1 and +5 are refused.
    if (d.size() > 3 || d.find_first_not_of("0123456789") != std::string::npos) {
      error = "'--max-depth' needs a number from 0 to 999";
      return false;
    }
    out.maxDepth = static_cast<size_t>(std::stoul(d));
  }
  return true;
}

// The chain holds pointers to certificates, so whatever owns them must outlive this call;
// runVerify keeps its vectors in scope until the report is written.
void writeJson(const velt::verify::Result& result) {
  JsonWriter json(writeOutPiece);
  json.beginObject().key("valid").boolean(result.valid);
  if (result.valid) {
    json.key("chain").beginArray();
    for (const Certificate* c : result.chain)
      json.beginObject().key("sha256").string(sha256Hex(*c)).key("subject").string(
          c->subject.rfc4514).endObject();
    json.endArray();
  } else {
    json.key("reasons").beginArray();
    for (const auto& r : result.reasons) {
      json.beginObject().key("code").string(r.code).key("message").string(r.message);
      json.key("certificate").string(r.certificate).key("path").string(r.path);
      json.key("offset").number(r.offset).endObject();
    }
    json.endArray();
  }
  json.endObject();
  // The writer may still hold text, so it is flushed before the newline goes to stdout; otherwise
  // the newline could land ahead of the closing brace.
  json.flush();
  std::fputc('\n', stdout);
}

void writeText(const velt::verify::Result& result) {
  if (result.valid) {
    std::printf("valid: a chain of %zu certificates\n", result.chain.size());
    for (size_t i = 0; i < result.chain.size(); ++i)
      std::printf("  %zu %s\n    sha256 %s\n", i, result.chain[i]->subject.rfc4514.c_str(),
                  sha256Hex(*result.chain[i]).c_str());
    return;
  }
  // Each reason counts as one failed path; the singular is for exactly 1, so none reads as 0
  // candidate paths.
  std::printf("not valid: %zu candidate path%s failed\n", result.reasons.size(),
              result.reasons.size() == 1 ? "" : "s");
  for (const auto& r : result.reasons) {
    std::printf("  %s: %s\n    certificate sha256 %s%s%s\n", r.code.c_str(), r.message.c_str(),
                r.certificate.c_str(), r.path.empty() ? "" : ", at ", r.path.c_str());
  }
}

}  // namespace

// Inputs are read in turn, and the first failure ends the run with kExitUsageOrIo before any
// verdict; kExitRejected means the checks ran and no path passed.
int runVerify(const Options& options) {
  if (!options.issuers.empty()) return runOcspVerify(options);
  velt::verify::Options checks;
  std::string error;
  if (!verifyOptions(options, checks, error)) {
    printError("verify", error);
    return kExitUsageOrIo;
  }
  std::vector<Certificate> given;
  if (!readCertificates(options.inputs[0], given, error)) {
    printError("verify", error);
    return kExitUsageOrIo;
  }
  // readCertificates succeeds on a file in which nothing parses, so emptiness is tested here;
  // given[0] and given.begin() + 1 below need at least one element.
  if (given.empty()) {
    printError("verify", options.inputs[0] + ": no certificate that parses");
    return kExitUsageOrIo;
  }
  // CERT's further certificates are intermediates, as a server sends them.
  std::vector<Certificate> intermediates(given.begin() + 1, given.end());
  // Adds to the same list as the input's own extras; a file in which nothing parses adds none and
  // is no error.
  for (const std::string& file : options.untrusted) {
    if (!readCertificates(file, intermediates, error)) {
      printError("verify", error);
      return kExitUsageOrIo;
    }
  }
  std::vector<Certificate> roots;
  if (!readRoots(options.roots, roots, error)) {
    printError("verify", error);
    return kExitUsageOrIo;
  }
  if (roots.empty()) {
    printError("verify", "no root certificate in '" + options.roots + "'");
    return kExitUsageOrIo;
  }
  std::vector<velt::inspect::Crl> crls;
  if (!readCrls(options.crls, crls, error)) {
    printError("verify", error);
    return kExitUsageOrIo;
  }
  // Pointers are taken once crls is complete, because growing the vector could move its elements
  // and leave them dangling.
  for (const velt::inspect::Crl& crl : crls) checks.crls.push_back(&crl);
  const velt::verify::Result result = velt::verify::verify(given[0], intermediates, roots, checks);
  if (options.json) writeJson(result);
  else writeText(result);
  return result.valid ? kExitOk : kExitRejected;
}

}  // namespace velt_tool
