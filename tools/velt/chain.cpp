// velt chain: a bundle ordered from its leaf to its root by names, with
// the gap shown where an issuer is missing. Signatures decide only whether
// the last certificate is self-signed.
#include <cstdio>
#include <string>
#include <vector>

#include "velt/codes.h"
#include "velt/commands.h"
#include "velt/messages.h"
#include "velt/verify.h"
#include "velt/verify_inputs.h"

namespace velt_tool {
namespace {

using velt::inspect::Certificate;

// The leaf: the first certificate that issued none of the others.
size_t leafOf(const std::vector<Certificate>& all) {
  // A certificate counts as an issuer when another one, with different DER, carries its subject as
  // issuer name. In a bundle of root, intermediate and leaf, the first two are named by their
  // successors, so index 2 is returned. A second copy of a certificate does not count against it.
  for (size_t i = 0; i < all.size(); ++i) {
    bool issuedOne = false;
    for (size_t j = 0; j < all.size() && !issuedOne; ++j)
      issuedOne = j != i && all[j].der != all[i].der &&
                  velt::verify::sameName(all[j].issuer, all[i].subject);
    if (!issuedOne) return i;
  }
  // Reached when each certificate issued another, as when two name each other; the walk then
  // starts at the first.
  return 0;
}

}  // namespace

int runChain(const Options& options) {
  std::vector<Certificate> all;
  std::string error;
  if (!readCertificates(options.inputs[0], all, error)) {
    printError("chain", error);
    return kExitUsageOrIo;
  }
  // leafOf returns 0 for an empty list and its result is used as an index, so an empty bundle has
  // to stop here.
  if (all.empty()) {
    printError("chain", options.inputs[0] + ": no certificate that parses");
    return kExitUsageOrIo;
  }
  // Marks what is on the chain. Each further pass of the loop takes an unused certificate, so the
  // walk ends even when names form a circle.
  std::vector<bool> used(all.size(), false);
  std::vector<size_t> order{leafOf(all)};
  used[order[0]] = true;
  bool complete = false;
  for (;;) {
    const Certificate& last = all[order.back()];
    // Tested before the search: a self-signed certificate's issuer name is its own subject, so a
    // second copy in the bundle would otherwise be added as its issuer.
    if (velt::verify::selfSigned(last)) {
      complete = true;
      break;
    }
    // all.size() stands for "not found". The first unused match in bundle order is taken, and the
    // walk does not come back to try another.
    size_t next = all.size();
    for (size_t j = 0; j < all.size() && next == all.size(); ++j)
      if (!used[j] && velt::verify::sameName(last.issuer, all[j].subject)) next = j;
    if (next == all.size()) break;
    used[next] = true;
    order.push_back(next);
  }

  if (options.json) {
    JsonWriter json(writeOutPiece);
    json.beginObject().key("complete").boolean(complete).key("chain").beginArray();
    for (size_t i : order) {
      const Certificate& c = all[i];
      json.beginObject().key("sha256").string(sha256Hex(c)).key("subject").string(c.subject.rfc4514);
      json.key("issuer").string(c.issuer.rfc4514).key("selfSigned").boolean(
          velt::verify::selfSigned(c)).endObject();
    }
    json.endArray().key("unused").beginArray();
    for (size_t i = 0; i < all.size(); ++i)
      if (!used[i])
        json.beginObject().key("sha256").string(sha256Hex(all[i])).key("subject").string(
            all[i].subject.rfc4514).endObject();
    json.endArray().endObject();
    json.flush();
    std::fputc('\n', stdout);
  } else {
    for (size_t k = 0; k < order.size(); ++k) {
      const Certificate& c = all[order[k]];
      std::printf("%zu %s\n    sha256 %s\n", k, c.subject.rfc4514.c_str(), sha256Hex(c).c_str());
      if (k + 1 < order.size()) std::printf("  issued by\n");
    }
    if (complete)
      std::printf("complete: ends at a self-signed certificate\n");
    else
      std::printf("gap: no certificate in the bundle is %s\n",
                  all[order.back()].issuer.rfc4514.c_str());
    for (size_t i = 0; i < all.size(); ++i)
      if (!used[i]) std::printf("not on the chain: %s\n", all[i].subject.rfc4514.c_str());
  }
  // A gap gives the rejected status even though the certificates parsed.
  return complete ? kExitOk : kExitRejected;
}

}  // namespace velt_tool
