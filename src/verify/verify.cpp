// Path building: depth first from the leaf, each certificate's issuer
// sought among the roots (ending a candidate) and the intermediates
// (continuing it) by name, those whose subjectKeyIdentifier equals the
// child's authorityKeyIdentifier tried first (a hint, never a
// requirement). A certificate already on the path is never added again
// (cycles), and a budget of candidates and signature checks bounds the
// work whatever the inputs.
#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "digests/fingerprints.h"
#include "locations.h"
#include "path_checks.h"
#include "revocation.h"
#include "signature.h"

namespace velt::verify {
namespace {

using velt::inspect::AuthorityKeyIdentifier;
using velt::inspect::Bytes;
using velt::inspect::SubjectKeyIdentifier;

// Each octet gives two lowercase digits, high nibble first: 0x3a becomes "3" from 0x3a >> 4 and
// "a" from 0x3a & 15. A leading zero is kept, so the length is twice the octet count.
std::string hexOf(const Bytes& b) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t v : b) {
    out += kDigits[v >> 4];
    out += kDigits[v & 15];
  }
  return out;
}

// The SHA-256 of the whole DER as 64 hex digits. fail() puts it in a reason to identify the
// certificate at fault.
std::string digestOf(const Certificate& c) {
  return hexOf(velt::digests::sha256Of(c.der.data(), c.der.size()));
}

// The pointer leads into c's own extensions, so it lives no longer than c. An
// authorityKeyIdentifier that lacks the optional keyIdentifier is passed over, and ends as nullptr
// like a missing extension.
const Bytes* authorityKeyId(const Certificate& c) {
  for (const auto& e : c.extensions)
    if (const auto* aki = std::get_if<AuthorityKeyIdentifier>(&e.value))
      if (aki->keyIdentifier) return &*aki->keyIdentifier;
  return nullptr;
}
const Bytes* subjectKeyId(const Certificate& c) {
  for (const auto& e : c.extensions)
    if (const auto* ski = std::get_if<SubjectKeyIdentifier>(&e.value)) return &ski->keyIdentifier;
  return nullptr;
}

// 0: the identifiers agree, 1: one is missing, 2: they differ.
int keyIdRank(const Certificate& child, const Certificate& issuer) {
  const Bytes* aki = authorityKeyId(child);
  const Bytes* ski = subjectKeyId(issuer);
  // A missing identifier proves nothing either way, so it ranks between agreement and
  // disagreement.
  if (!aki || !ski) return 1;
  return *aki == *ski ? 0 : 2;
}

// One search over fixed pools. extend() walks depth first and hands complete paths to evaluate(),
// which records either the valid chain or one reason for the failure. An object serves a single
// run(), since path_ keeps the leaf and result_ is moved out.
class Search {
 public:
  Search(const std::vector<const Certificate*>& intermediates,
         const std::vector<const Certificate*>& roots, const Options& options, int64_t now)
      : intermediates_(intermediates), roots_(roots), options_(options), now_(now) {}

  Result run(const Certificate& leaf) {
    // The leaf goes in first because extend() reads path_.back() and spend() reports against
    // path_.front().
    path_.push_back(&leaf);
    // A leaf that is itself a root forms a candidate of one certificate: it has no signature pair
    // to check, but the path and revocation checks still run. The candidate holds &leaf, not the
    // root's pointer, which lets the SharedResult overload match it to the caller's leaf.
    for (const Certificate* root : roots_)
      if (root->der == leaf.der) evaluate({&leaf});
    if (!result_.valid && !stopped_) extend();
    // Reasons gathered from candidates that failed before the valid one are dropped, so a valid
    // result carries none.
    if (result_.valid) result_.reasons.clear();
    return std::move(result_);
  }

 private:
  // Compares octets, not addresses, because the leaf may also appear in the intermediates as a
  // separate object.
  bool onPath(const Certificate& c) const {
    for (const Certificate* p : path_)
      if (p->der == c.der) return true;
    return false;
  }

  std::vector<const Certificate*> issuersOf(const Certificate& child,
                                            const std::vector<const Certificate*>& pool) const {
    std::vector<const Certificate*> found;
    for (const Certificate* c : pool)
      if (sameName(child.issuer, c->subject)) found.push_back(c);
    // Ranks order the issuers without removing any: one whose identifier differs is still tried,
    // last. The sort is stable, so issuers of equal rank keep the pool's order and the search is
    // repeatable.
    std::stable_sort(found.begin(), found.end(), [&child](const Certificate* a, const Certificate* b) {
      return keyIdRank(child, *a) < keyIdRank(child, *b);
    });
    return found;
  }

  void fail(const Certificate& at, std::string code, std::string message, Location where) {
    result_.reasons.push_back(Reason{std::move(code), std::move(message), digestOf(at),
                                     std::move(where.path), where.offset});
  }

  // Counts one candidate (a whole path or a dead end); false once the
  // budget is spent.
  bool spend() {
    if (stopped_) return false;
    // With maxCandidates 2, two candidates are spent and the third sets stopped_. Later calls
    // return at the test above, so the reason is recorded once.
    if (++candidates_ > options_.maxCandidates) {
      stopped_ = true;
      fail(*path_.front(), "budget-exhausted",
           "more than " + std::to_string(options_.maxCandidates) + " candidate paths", {});
      return false;
    }
    return true;
  }

  // Tries to complete path_ from its last certificate. Roots come before intermediates, so a path
  // ending here is tried before any longer one through the same child. path_ is the same on return
  // as on entry.
  void extend() {
    const Certificate& child = *path_.back();
    bool anyIssuer = false;
    bool cycle = false;
    for (const Certificate* root : issuersOf(child, roots_)) {
      anyIssuer = true;
      if (root->der == child.der) continue;  // a self-signed intermediate also trusted
      // A copy, so that the root never enters path_, which holds just the leaf and intermediates.
      std::vector<const Certificate*> candidate = path_;
      candidate.push_back(root);
      evaluate(candidate);
      if (result_.valid || stopped_) return;
    }
    for (const Certificate* next : issuersOf(child, intermediates_)) {
      anyIssuer = true;
      if (onPath(*next)) {
        cycle = true;
        continue;
      }
      // The first test leaves room for a root: after next is added, path_ plus a root is at most
      // kMaxPathCertificates long, which also bounds the recursion. The second makes maxDepth a
      // count of intermediates: with 1, path_ {leaf} has size 1 and may grow, while {leaf, A} has
      // size 2 and may not.
      if (path_.size() + 1 >= kMaxPathCertificates ||
          (options_.maxDepth && path_.size() > *options_.maxDepth)) {
        // A dead end costs a candidate too, so pools full of them still use up the budget.
        if (!spend()) return;
        fail(*path_.front(), "max-depth-exceeded",
             "no shorter path to an anchor through " + next->subject.rfc4514, {});
        continue;
      }
      path_.push_back(next);
      extend();
      path_.pop_back();
      if (result_.valid || stopped_) return;
    }
    // Issuers that were tried have left their own reasons, so a dead end is reported here just
    // when no issuer has the name or all of them are on the path already.
    if (!anyIssuer || (cycle && !anyOther(child))) {
      if (!spend()) return;
      if (cycle)
        fail(child, "cycle", "every issuer of " + child.subject.rfc4514 + " is already on the path",
             locate(child, Component::kIssuer));
      else
        fail(child, "no-issuer", "no root or intermediate is named " + child.issuer.rfc4514,
             locate(child, Component::kIssuer));
    }
  }

  // Whether child has an issuer off the path (then the cycle is no dead end).
  bool anyOther(const Certificate& child) const {
    for (const Certificate* c : issuersOf(child, roots_))
      if (c->der != child.der) return true;
    for (const Certificate* c : issuersOf(child, intermediates_))
      if (!onPath(*c)) return true;
    return false;
  }

  // Paths share their lower links, so results are kept by the pair of addresses: a leaf signed by
  // A is checked once even if A leads to several roots. Cached answers do not count against
  // maxSignatureChecks.
  std::string signature(const Certificate& child, const Certificate& issuer) {
    const auto key = std::make_pair(&child, &issuer);
    const auto found = checked_.find(key);
    if (found != checked_.end()) return found->second;
    if (++signatureChecks_ > options_.maxSignatureChecks) {
      // Ends the whole search, not just this candidate. The code is not cached, as it says nothing
      // about the signature; evaluate() turns it into a reason.
      stopped_ = true;
      return "budget-exhausted";
    }
    return checked_[key] = checkSignature(child, issuer, SignatureRules::kPath);
  }

  // Judges one complete path, leaf first and anchor last. It stops at the first fault, so a
  // candidate adds at most one reason.
  void evaluate(const std::vector<const Certificate*>& candidate) {
    if (!spend()) return;
    // Each certificate is checked with the key of the next one. The last has no successor, so the
    // anchor's own signature is not checked.
    for (size_t i = 0; i + 1 < candidate.size(); ++i) {
      const std::string code = signature(*candidate[i], *candidate[i + 1]);
      if (code == "budget-exhausted") {
        fail(*candidate.front(), code,
             "more than " + std::to_string(options_.maxSignatureChecks) + " signature checks", {});
        return;
      }
      if (code == "bad-public-key") {
        // The fault lies in the issuer's key, so the reason names certificate i + 1, not the child
        // whose signature was being checked.
        fail(*candidate[i + 1], code, "a key that libcrypto does not read",
             locate(*candidate[i + 1], Component::kSubjectPublicKeyInfo));
        return;
      }
      if (!code.empty()) {
        fail(*candidate[i], code,
             "the signature does not verify with " + candidate[i + 1]->subject.rfc4514 + "'s key",
             locate(*candidate[i], code == "bad-signature" ? Component::kSignatureValue
                                                           : Component::kSignatureAlgorithm));
        return;
      }
    }
    if (auto fault = checkPath(candidate, options_, now_)) {
      // fault->index counts within candidate, where 0 is the leaf.
      fail(*candidate[fault->index], fault->code, fault->message,
           Location{fault->path, fault->offset});
      return;
    }
    if (auto fault = checkRevocation(candidate, options_.crls, now_)) {
      fail(*candidate[fault->index], fault->code, fault->message,
           Location{fault->path, fault->offset});
      return;
    }
    result_.valid = true;
    result_.chain = candidate;
  }

  // The pools and options are held by reference and must outlive the search; both verify()
  // overloads keep them in scope until run() returns.
  const std::vector<const Certificate*>& intermediates_;
  const std::vector<const Certificate*>& roots_;
  const Options& options_;
  const int64_t now_;
  std::vector<const Certificate*> path_;
  std::map<std::pair<const Certificate*, const Certificate*>, std::string> checked_;
  size_t candidates_ = 0;
  size_t signatureChecks_ = 0;
  bool stopped_ = false;
  Result result_;
};

// Each certificate once, by its octets, the first of equal ones kept in
// its place: sorted once, so that a store of thousands costs its sort.
template <typename List, typename Get>
std::vector<const Certificate*> distinct(const List& list, Get get) {
  std::vector<const Certificate*> all;
  for (const auto& item : list) all.push_back(get(item));
  std::vector<size_t> order(all.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorts indices, not certificates, so the input order survives. For A, B, A with A < B the order
  // is 0, 2, 1: index 2 equals its predecessor and is marked repeated, leaving A, B. Stability
  // puts the earliest of equal ones first, so that is the one kept.
  std::stable_sort(order.begin(), order.end(),
                   [&all](size_t a, size_t b) { return all[a]->der < all[b]->der; });
  std::vector<bool> repeated(all.size(), false);
  for (size_t k = 1; k < order.size(); ++k)
    repeated[order[k]] = all[order[k]]->der == all[order[k - 1]]->der;
  std::vector<const Certificate*> out;
  for (size_t i = 0; i < all.size(); ++i)
    if (!repeated[i]) out.push_back(all[i]);
  return out;
}

// Read once per verify() call, so all candidates of a search are judged at the same instant.
int64_t timeOf(const Options& options) {
  return options.at ? *options.at : static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

// The chain in the result points into the caller's leaf, intermediates and roots, which must
// therefore outlive it.
Result verify(const Certificate& leaf, const std::vector<Certificate>& intermediates,
              const std::vector<Certificate>& roots, const Options& options) {
  const auto address = [](const Certificate& c) { return &c; };
  const std::vector<const Certificate*> pool = distinct(intermediates, address);
  const std::vector<const Certificate*> anchors = distinct(roots, address);
  return Search(pool, anchors, options, timeOf(options)).run(leaf);
}

// The same search over shared holders. The chain returned shares ownership, so it stays usable
// after the caller's lists are gone. The leaf and the list entries must hold certificates, as they
// are dereferenced.
SharedResult verify(const SharedCertificate& leaf,
                    const std::vector<SharedCertificate>& intermediates,
                    const std::vector<SharedCertificate>& roots, const Options& options) {
  const auto address = [](const SharedCertificate& c) { return c.get(); };
  const std::vector<const Certificate*> pool = distinct(intermediates, address);
  const std::vector<const Certificate*> anchors = distinct(roots, address);
  Result found = Search(pool, anchors, options, timeOf(options)).run(*leaf);
  SharedResult out;
  out.valid = found.valid;
  out.reasons = std::move(found.reasons);
  // Each link back to the holder it came from.
  for (const Certificate* c : found.chain) {
    if (c == leaf.get()) {
      out.chain.push_back(leaf);
      continue;
    }
    for (const auto* list : {&intermediates, &roots}) {
      // Comparing addresses is enough, since the search passes on the pointers it was given and
      // never copies a certificate.
      const auto held = std::find_if(list->begin(), list->end(),
                                     [c](const SharedCertificate& s) { return s.get() == c; });
      if (held != list->end()) {
        out.chain.push_back(*held);
        break;
      }
    }
  }
  return out;
}

}  // namespace velt::verify
