// The inspection's model held for Python: one certificate's model (and its
// digests once taken), owned by every Python object that shows a part of
// it. Such an object is a View, a pointer into the model with the owner
// beside it, in a class of raw_class.h: parts stay valid however long
// Python keeps them, and no part refers to the Python object it came from,
// so there are no reference cycles for the collector to find. Python values
// (ints, texts, datetimes, addresses) are made from the model when a
// property is read.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/log_entries.h"
#include "raw_class.h"
#include "velt/inspect/model.h"

namespace velt_python {

namespace model = velt::inspect;

struct HeldCertificate {
  model::Certificate certificate;
  // Where a certificate read from a log's get-entries response came from.
  std::optional<velt::files::LogEntry> logEntry;
  // The digests, taken when first asked for (the GIL held) unless the
  // inspection took them: a load that reads no fingerprint pays for none.
  const model::Fingerprints& fingerprints() const;
  // SHA-256 of the certificate's octets, alone.
  model::Bytes sha256() const;

  mutable model::Fingerprints digests;
  mutable bool digested = false;
};

using Owner = std::shared_ptr<const HeldCertificate>;

// A part of the model (T), Tag telling apart two Python classes of one
// model type (subjectAltName and issuerAltName, both AltNames).
template <typename T, int Tag = 0>
struct View {
  Owner owner;
  const T* value;
  const T& operator*() const { return *value; }
  const T* operator->() const { return value; }
};

// Tags of the model types shown as more than one class.
enum ViewTag : int { kPlain = 0, kIssuerSide = 1, kFreshest = 2, kSubjectSide = 3 };

// Every view's class is a RawClass (raw_class.h).
template <typename V>
pybind11::object objectOf(V view) {
  return RawClass<V>::make(std::move(view));
}

template <typename T>
pybind11::object viewOf(const Owner& owner, const T& value) {
  return objectOf(View<T>{owner, &value});
}

// Values as Python objects.
pybind11::bytes bytesOf(const uint8_t* octets, size_t n);
inline pybind11::bytes bytesOf(const model::Bytes& octets) {
  return bytesOf(octets.data(), octets.size());
}
pybind11::str textOf(std::string_view utf8);
// None for an empty text (an identifier without a name).
pybind11::object textOrNone(std::string_view utf8);
// A two's complement INTEGER's content octets, as hex text, as an int.
pybind11::int_ integerOf(const std::string& hex);
// An aware datetime in UTC; None outside the years 1 to 9999.
pybind11::object datetimeOf(int64_t unixSeconds, uint32_t microseconds);
pybind11::object datetimeOf(const model::Time& time);

template <typename T, typename Make>
pybind11::list listOf(const std::vector<T>& items, Make make) {
  pybind11::list out(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    pybind11::object item = make(items[i]);
    PyList_SET_ITEM(out.ptr(), static_cast<Py_ssize_t>(i), item.release().ptr());
  }
  return out;
}

template <typename T>
pybind11::list viewsOf(const Owner& owner, const std::vector<T>& items) {
  return listOf(items, [&owner](const T& item) { return viewOf(owner, item); });
}

// The Python Certificate of a parsed certificate's model: one object, its
// parts made when first read. For the module's loaders and its scan.
pybind11::object certificateObject(std::shared_ptr<HeldCertificate> held);

// A list of extensions (a certificate's, a revocation list's or its
// entry's), as a velt.model.Extensions.
pybind11::object extensionsObject(const Owner& owner, const std::vector<model::Extension>& extensions);
// The holder of a velt.model.Certificate's model; nullptr when object is
// no Certificate.
const Owner* certificateOwner(pybind11::handle object);

// A Name of the model, as a velt.model.Name.
pybind11::object nameObject(const Owner& owner, const model::Name& name);
// A GeneralName of the model, as a velt.model.GeneralName.
pybind11::object generalNameObject(const Owner& owner, const model::GeneralName& name);
pybind11::list generalNamesObject(const Owner& owner, const model::GeneralNames& names);
// An extension's value as its class, None when the model has none.
pybind11::object extensionValueObject(const Owner& owner, const model::Extension& extension);

void defineCertificateClasses(pybind11::module_& m);
void defineExtensionClasses(pybind11::module_& m);

}  // namespace velt_python
