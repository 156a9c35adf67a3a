// velt.verify's native half: path validation over the Certificates given,
// each held by its model's owner for as long as the chain is, with the GIL
// released while the chain is built and its signatures checked.
#include "verify_binding.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "crl_binding.h"
#include "model_objects.h"

#if VELT_PYTHON_VERIFY
#include "velt/verify.h"
#endif

namespace py = pybind11;

namespace velt_python {

#if VELT_PYTHON_VERIFY
namespace {

using velt::verify::SharedCertificate;

// Two lists kept in step: held[i] is the model inside the Python object objects[i]. take appends
// to both, and verify relies on the shared index to turn a chain of models back into the caller's
// own objects.
struct Given {
  std::vector<SharedCertificate> held;
  std::vector<py::object> objects;
};

// The model of each Certificate, shared with its owner.
void take(const py::handle& object, Given& into) {
  const Owner* owner = certificateOwner(object);
  if (!owner) throw py::type_error("velt.verify takes velt Certificate objects");
  // Built from the owner together with the address of the certificate inside it, so holding this
  // entry keeps the whole model alive.
  into.held.push_back(SharedCertificate(*owner, &(*owner)->certificate));
  // A new reference is taken because the argument is only borrowed: an item produced by a
  // generator may have no other holder once the loop moves on.
  into.objects.push_back(py::reinterpret_borrow<py::object>(object));
}

velt::verify::Options optionsOf(const std::optional<std::string>& name,
                                const std::optional<int64_t>& at, const std::string& purpose,
                                const std::vector<std::string>& ekus,
                                const std::vector<std::string>& keyUsages,
                                const std::optional<int64_t>& maxDepth) {
  velt::verify::Options options;
  options.name = name;
  options.at = at;
  // The match is exact, so "Server" or an empty text ends in the ValueError below.
  if (purpose == "server") options.purpose = velt::verify::Purpose::kServer;
  else if (purpose == "client") options.purpose = velt::verify::Purpose::kClient;
  else if (purpose == "any") options.purpose = velt::verify::Purpose::kAny;
  else throw py::value_error("purpose must be \"server\", \"client\" or \"any\", not \"" + purpose + "\"");
  for (const std::string& eku : ekus) {
    const auto oid = velt::verify::ekuOid(eku);
    if (!oid)
      throw py::value_error("eku takes serverAuth, clientAuth, codeSigning, emailProtection, "
                            "timeStamping, OCSPSigning or a dotted identifier, not \"" + eku + "\"");
    options.requiredEkus.push_back(*oid);
  }
  for (const std::string& usage : keyUsages) {
    const auto bit = velt::verify::keyUsageBit(usage);
    if (!bit) throw py::value_error("key_usage takes RFC 5280 key usage names, not \"" + usage + "\"");
    // Each name adds its bit to the mask, so two names require both usages and a repeated name
    // changes nothing.
    options.requiredKeyUsage |= *bit;
  }
  if (maxDepth) {
    // Checked before the cast, since -1 as a size_t would become the largest depth there is. Zero
    // is accepted, and None leaves the verifier's own default.
    if (*maxDepth < 0) throw py::value_error("max_depth must not be negative");
    options.maxDepth = static_cast<size_t>(*maxDepth);
  }
  return options;
}

// (True, [Certificate, ...]) with the objects given, leaf first; or
// (False, [(code, message, certificate, path, offset), ...]).
py::tuple verify(const py::handle& leaf, const py::iterable& intermediates,
                 const py::iterable& roots, const std::optional<std::string>& name,
                 const std::optional<int64_t>& at, const std::string& purpose,
                 const std::vector<std::string>& ekus, const std::vector<std::string>& keyUsages,
                 const std::optional<int64_t>& maxDepth, const py::iterable& crls) {
  // The options are converted first, so a wrong purpose or usage raises before any of the
  // iterables is consumed.
  velt::verify::Options options = optionsOf(name, at, purpose, ekus, keyUsages, maxDepth);
  // The lists' models, held while the verifier reads them.
  std::vector<std::shared_ptr<const HeldCrl>> lists;
  for (const py::handle c : crls) {
    const std::shared_ptr<const HeldCrl>* held = crlHolder(c);
    if (!held) throw py::type_error("velt.verify takes velt Crl objects as crls");
    lists.push_back(*held);
    // The plain pointer leads into the HeldCrl, not into the vector, so it stays good when lists
    // grows.
    options.crls.push_back(&(*held)->crl);
  }
  Given first, pool, anchors;
  take(leaf, first);
  for (const py::handle c : intermediates) take(c, pool);
  for (const py::handle c : roots) take(c, anchors);
  velt::verify::SharedResult result;
  {
    // Everything Python owns has been read into C++ values by now, and nothing in this block
    // touches a Python object. The lock is taken again at the closing brace, also when verify
    // throws, before the list below is made.
    py::gil_scoped_release unlocked;
    result = velt::verify::verify(first.held[0], pool.held, anchors.held, options);
  }
  py::list out;
  if (result.valid) {
    for (const SharedCertificate& c : result.chain) {
      // The leaf is searched first, then the intermediates, then the roots, and the first match
      // ends the search. With leaf L, pool [I] and anchors [R], a chain L, I, R gives those three
      // objects in that order, and a certificate given in two lists is still added once per place
      // in the chain.
      for (const Given* list : {&first, &pool, &anchors}) {
        bool found = false;
        for (size_t i = 0; i < list->held.size() && !found; ++i)
          if (list->held[i] == c) {
            out.append(list->objects[i]);
            found = true;
          }
        if (found) break;
      }
    }
    return py::make_tuple(true, out);
  }
  // A failed validation is returned as data; the exceptions raised in this function's own code are
  // for unusable arguments.
  for (const auto& r : result.reasons)
    out.append(py::make_tuple(r.code, r.message, r.certificate, r.path, r.offset));
  return py::make_tuple(false, out);
}

}  // namespace
#endif

void defineVerifyFunctions(py::module_& m) {
#if VELT_PYTHON_VERIFY
  // No argument has a default here, so the Python caller must pass all ten, with None for an
  // absent name, at or max_depth.
  m.def("verify", &verify, py::arg("leaf"), py::arg("intermediates"), py::arg("roots"),
        py::arg("name"), py::arg("at"), py::arg("purpose"), py::arg("ekus"), py::arg("key_usages"),
        py::arg("max_depth"), py::arg("crls"),
        "Path validation of leaf through intermediates to one of roots (Certificates), "
        "against the revocation lists crls (Crls).");
  m.attr("has_verify") = true;
  m.attr("verify_takes_crls") = true;
#else
  // Both flags exist in either build, so Python code can read them without first testing for the
  // attribute; verify itself is not defined in this one.
  m.attr("has_verify") = false;
  m.attr("verify_takes_crls") = false;
#endif
}

}  // namespace velt_python
