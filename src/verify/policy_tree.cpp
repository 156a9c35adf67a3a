// Certificate policy processing (RFC 5280 6.1.2 to 6.1.5) with the
// initial inputs a web client uses: user-initial-policy-set anyPolicy, and
// explicit policy, mapping inhibition and anyPolicy inhibition not asked
// for at the start. The tree is built level by level; with anyPolicy as the
// user's set, 6.1.5 (g) leaves it as it is, so a path is valid when
// explicit_policy stays above 0 or the tree is not empty. Qualifiers are
// not kept: nothing here reads them. The tree's size is bounded: mappings
// can make it grow in the square of the path's policies at every level.
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "path_checks.h"

namespace velt::verify {
namespace {

using velt::inspect::CertificatePolicies;
using velt::inspect::InhibitAnyPolicy;
using velt::inspect::PolicyConstraints;
using velt::inspect::PolicyMappings;

constexpr const char* kAnyPolicy = "2.5.29.32.0";
constexpr size_t kMaxPolicyNodes = 4096;

struct Node {
  std::string policy;
  std::set<std::string> expected;
  size_t parent = 0;  // index in the level above
  bool alive = true;
};

// The fault located at the certificate's extension oid, or at the
// certificate when it has none.
Fault faultAtOrIn(size_t index, const Certificate& c, const char* oid, std::string code,
                  std::string message) {
  const int at = extensionIndex(c, oid);
  return at < 0 ? faultAt(index, c, Component::kCertificate, std::move(code), std::move(message))
                : faultAtExtension(index, c, static_cast<size_t>(at), std::move(code),
                                   std::move(message));
}

class Tree {
 public:
  Tree() { levels_.push_back({Node{kAnyPolicy, {kAnyPolicy}, 0, true}}); }

  bool empty() const { return empty_; }
  size_t depth() const { return levels_.size() - 1; }
  std::vector<Node>& level(size_t d) { return levels_[d]; }
  void clear() { empty_ = true; }
  bool add(size_t depth, Node node) {
    if (++nodes_ > kMaxPolicyNodes) return false;
    if (levels_.size() <= depth) levels_.resize(depth + 1);
    levels_[depth].push_back(std::move(node));
    return true;
  }
  void openLevel() { levels_.emplace_back(); }

  // Deletes, from the level above `below` up, nodes without living
  // children; the tree is empty once its root goes.
  void prune(size_t below) {
    for (size_t d = below; d-- > 0;) {
      std::vector<bool> hasChild(levels_[d].size(), false);
      for (const Node& n : levels_[d + 1])
        if (n.alive) hasChild[n.parent] = true;
      for (size_t k = 0; k < levels_[d].size(); ++k)
        if (!hasChild[k]) levels_[d][k].alive = false;
    }
    if (!levels_[0][0].alive) empty_ = true;
  }

 private:
  std::vector<std::vector<Node>> levels_;
  size_t nodes_ = 1;
  bool empty_ = false;
};

}  // namespace

std::optional<Fault> checkPolicies(const std::vector<const Certificate*>& path) {
  const size_t n = path.size() - 1;  // certificates below the anchor
  if (n == 0) return std::nullopt;
  int64_t explicitPolicy = static_cast<int64_t>(n) + 1;
  int64_t inhibitAny = static_cast<int64_t>(n) + 1;
  int64_t policyMapping = static_cast<int64_t>(n) + 1;
  Tree tree;
  for (size_t i = 1; i <= n; ++i) {
    const size_t index = n - i;  // in path, 0 the leaf
    const Certificate& c = *path[index];
    const bool self = selfIssued(c);
    const auto* policies = valueOf<CertificatePolicies>(c, "2.5.29.32");
    const bool hasPolicies = policies != nullptr;
    bool any = false;
    if (hasPolicies && !tree.empty()) {
      tree.openLevel();
      std::vector<Node>& above = tree.level(i - 1);
      // (d) (1)
      for (const auto& p : policies->policies) {
        if (p.oid == kAnyPolicy) {
          any = true;
          continue;
        }
        bool matched = false;
        for (size_t k = 0; k < above.size(); ++k) {
          if (!above[k].alive || !above[k].expected.count(p.oid)) continue;
          matched = true;
          if (!tree.add(i, Node{p.oid, {p.oid}, k, true}))
            return Fault{index, "budget-exhausted", "the policy tree grows too large", "", -1};
        }
        if (!matched) {
          for (size_t k = 0; k < above.size(); ++k) {
            if (!above[k].alive || above[k].policy != kAnyPolicy) continue;
            if (!tree.add(i, Node{p.oid, {p.oid}, k, true}))
              return Fault{index, "budget-exhausted", "the policy tree grows too large", "", -1};
            break;
          }
        }
      }
      // (d) (2)
      if (any && (inhibitAny > 0 || (i < n && self))) {
        for (size_t k = 0; k < tree.level(i - 1).size(); ++k) {
          const Node parent = tree.level(i - 1)[k];
          if (!parent.alive) continue;
          for (const std::string& v : parent.expected) {
            bool present = false;
            for (const Node& child : tree.level(i))
              present = present || (child.alive && child.parent == k && child.policy == v);
            if (!present && !tree.add(i, Node{v, {v}, k, true}))
              return Fault{index, "budget-exhausted", "the policy tree grows too large", "", -1};
          }
        }
      }
      tree.prune(i);  // (d) (3)
    } else if (!tree.empty()) {
      tree.clear();  // (e)
    }
    if (explicitPolicy <= 0 && tree.empty())  // (f)
      return faultAtOrIn(index, c, oids::kCertificatePolicies, "explicit-policy-unsatisfied",
                         "an explicit policy is required and no policy is valid on the path");
    if (i == n) break;

    // 6.1.4 (a), (b)
    if (const auto* mappings = valueOf<PolicyMappings>(c, "2.5.29.33")) {
      for (const auto& m : mappings->mappings)
        if (m.issuerDomainPolicy == kAnyPolicy || m.subjectDomainPolicy == kAnyPolicy)
          return faultAtOrIn(index, c, oids::kPolicyMappings, "bad-policy-mapping",
                             "a policy mapping to or from anyPolicy");
      if (!tree.empty()) {
        std::set<std::string> issuers;
        for (const auto& m : mappings->mappings) issuers.insert(m.issuerDomainPolicy);
        for (const std::string& idp : issuers) {
          std::set<std::string> mapped;
          for (const auto& m : mappings->mappings)
            if (m.issuerDomainPolicy == idp) mapped.insert(m.subjectDomainPolicy);
          std::vector<Node>& level = tree.level(i);
          if (policyMapping > 0) {
            bool found = false;
            for (Node& node : level)
              if (node.alive && node.policy == idp) {
                node.expected = mapped;
                found = true;
              }
            if (!found) {
              for (size_t k = 0; k < level.size(); ++k) {
                if (!level[k].alive || level[k].policy != kAnyPolicy) continue;
                const size_t parent = level[k].parent;
                if (!tree.add(i, Node{idp, mapped, parent, true}))
                  return Fault{index, "budget-exhausted", "the policy tree grows too large", "", -1};
                break;
              }
            }
          } else {
            for (Node& node : level)
              if (node.policy == idp) node.alive = false;
          }
        }
        if (policyMapping <= 0) {
          // Nodes at depth i may have gone: prune from depth i itself.
          bool anyAlive = false;
          for (const Node& node : tree.level(i)) anyAlive = anyAlive || node.alive;
          if (!anyAlive) tree.clear();
          else tree.prune(i);
        }
      }
    }
    // (h) to (j)
    if (!self) {
      if (explicitPolicy > 0) --explicitPolicy;
      if (policyMapping > 0) --policyMapping;
      if (inhibitAny > 0) --inhibitAny;
    }
    if (const auto* pc = valueOf<PolicyConstraints>(c, "2.5.29.36")) {
      if (pc->requireExplicitPolicy && *pc->requireExplicitPolicy < explicitPolicy)
        explicitPolicy = *pc->requireExplicitPolicy;
      if (pc->inhibitPolicyMapping && *pc->inhibitPolicyMapping < policyMapping)
        policyMapping = *pc->inhibitPolicyMapping;
    }
    if (const auto* ia = valueOf<InhibitAnyPolicy>(c, "2.5.29.54"))
      if (ia->skipCerts < inhibitAny) inhibitAny = ia->skipCerts;
  }
  // 6.1.5 (a), (b), (g)
  const Certificate& leaf = *path[0];
  if (explicitPolicy > 0) --explicitPolicy;
  if (const auto* pc = valueOf<PolicyConstraints>(leaf, "2.5.29.36"))
    if (pc->requireExplicitPolicy && *pc->requireExplicitPolicy == 0) explicitPolicy = 0;
  if (explicitPolicy <= 0 && tree.empty())
    return faultAtOrIn(0, leaf, oids::kCertificatePolicies, "explicit-policy-unsatisfied",
                       "an explicit policy is required and no policy is valid on the path");
  return std::nullopt;
}

}  // namespace velt::verify
