// A tiny program of the installed linter's C++ interface: inspects the DER
// certificate named, lints it with every lint, with the rfc family, and
// with a caller's SignatureCheck, and prints a line of counts. Exits 1 when
// any answer is not what the interface promises.
#include <velt/inspect.h>
#include <velt/lint.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Says every certificate it is asked of verifies, and counts the questions.
class CountingCheck : public velt::lint::SignatureCheck {
 public:
  bool verifiesWithOwnKey(const velt::inspect::Certificate&) const override {
    ++asked;
    return true;
  }
  mutable int asked = 0;
};

int fail(const char* why) {
  std::fprintf(stderr, "lint_consumer: %s\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return fail("usage: lint_consumer CERT.der");
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<unsigned char> der{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  velt::inspect::Certificate certificate;
  velt::inspect::DecodeError error;
  if (!velt::inspect::inspect(der.data(), der.size(), certificate, error)) return fail("the certificate did not decode");

  std::vector<size_t> every;
  std::string unknown;
  if (!velt::lint::select({}, every, unknown) || every.size() != velt::lint::lints().size())
    return fail("the empty selection is not every lint");
  std::vector<size_t> rfc;
  if (!velt::lint::select({{}, {}, {"rfc"}}, rfc, unknown) || rfc.empty() || rfc.size() >= every.size())
    return fail("the rfc family is not a part of the lints");
  std::vector<size_t> none;
  if (velt::lint::select({{"no_such_lint"}, {}, {}}, none, unknown) || unknown != "no_such_lint")
    return fail("an unknown lint was not refused");

  const std::vector<velt::lint::Finding> all = velt::lint::lint(certificate, every, nullptr);
  const CountingCheck check;
  const std::vector<velt::lint::Finding> checked = velt::lint::lint(certificate, rfc, &check);
  if (all.size() != every.size() || checked.size() != rfc.size()) return fail("a finding per lint chosen");
  size_t found = 0;
  for (const velt::lint::Finding& f : all)
    if (f.result != velt::lint::Result::kPass && f.result != velt::lint::Result::kNA &&
        f.result != velt::lint::Result::kNE)
      ++found;
  std::printf("lints %zu, rfc %zu, found %zu, first %s: %s\n", every.size(), rfc.size(), found,
              std::string(velt::lint::lints()[every.front()].name).c_str(),
              velt::lint::resultName(all.front().result));
  return 0;
}
