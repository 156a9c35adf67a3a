// The model as the JSON contract's object, made as Python dicts and lists
// straight from the model (no JSON text in between): what
// Certificate.to_dict() gives, equal to `velt info --json`'s object without
// file, index and status. The contract's shape is the core's writer's
// (inspect/certificate_json.h, inspect/extension_json.h); its leaf texts
// (hex, times, general name types) come from the same helpers.
#pragma once

#include <pybind11/pybind11.h>

#include "model_objects.h"

namespace velt_python {

// The contract's leaves and the parts the extension values share.
pybind11::str hexOf(const uint8_t* octets, size_t n);
pybind11::str hexOf(const model::Bytes& octets);
pybind11::dict namedOidDict(const model::NamedOid& oid);
pybind11::dict integerDict(const model::Integer& integer);
pybind11::object contractTime(const model::Time& time);  // None beyond the years 0000 to 9999
pybind11::dict nameDict(const model::Name& name);
pybind11::dict algorithmDict(const model::Algorithm& algorithm);
pybind11::list rdnList(const model::Name& name, const model::RelativeDistinguishedName& rdn);

pybind11::dict certificateDict(const HeldCertificate& held);
pybind11::object algorithmParametersDict(const model::AlgorithmParameters& parameters);
pybind11::object generalNameDict(const model::GeneralName& name);
// The value member of an extension; the caller leaves it out for std::monostate.
pybind11::object extensionValueDict(const model::ExtensionValue& value);
// The rsa, ec and dsa members of a key (None for the other kinds).
pybind11::object rsaKeyDict(const model::PublicKeyInfo& key);
pybind11::object ecKeyDict(const model::PublicKeyInfo& key);
pybind11::object dsaKeyDict(const model::PublicKeyInfo& key);

}  // namespace velt_python
