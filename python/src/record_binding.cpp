/*
 * Calls the library's exported C functions on DER octets and gives their fixed-size records to
 * Python as dicts and tuples. Both paths borrow the octets from the bytes object, run the library
 * with the GIL released into C++ storage, and build Python objects only after the lock is back.
 * The extension path opens a handle, walks the extensions by index, then runs the decoders on the
 * same handle before it is closed. Results lead with the library's code, so a library failure is
 * returned and not raised.
 */
#include "record_binding.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "primitives/asn1_bit_string.h"
#include "types/x509/certificate.h"
#include "velt.h"

namespace py = pybind11;

namespace velt_python {
namespace {

// The room of a record's extension identifier buffer: the dashed text of any
// identifier the library reports fits; a longer one comes back as "unknown".
constexpr uint32_t kOidRoom = 1024;

// A zero-terminated text slot of a record as bytes (the library's code page;
// Python decodes them).
py::bytes slotBytes(const char* slot, size_t room) {
  // The bound matters for a slot filled to its last octet, where no zero ends the text.
  return py::bytes(slot, strnlen(slot, room));
}

// Takes the room from the array's own type, so a slot resized in the record needs no change here.
template <size_t N>
py::bytes slotBytes(const char (&slot)[N]) {
  return slotBytes(slot, N);
}

// A slot that starts with a zero comes out as b"", not None, so an absent attribute and an empty
// one look alike.
py::dict nameRecordDict(const NameRecord& r) {
  py::dict d;
  d["countryName"] = slotBytes(r.countryName);
  d["organizationName"] = slotBytes(r.organizationName);
  d["organizationalUnitName"] = slotBytes(r.organizationalUnitName);
  d["stateOrProvinceName"] = slotBytes(r.stateOrProvinceName);
  d["commonName"] = slotBytes(r.commonName);
  d["localityName"] = slotBytes(r.localityName);
  d["givenName"] = slotBytes(r.givenName);
  d["emailAddress"] = slotBytes(r.emailAddress);
  d["telephoneNumber"] = slotBytes(r.telephoneNumber);
  d["aliasedEntryName"] = slotBytes(r.aliasedEntryName);
  return d;
}

// The pointer given back is borrowed: it is valid only while der lives, and nothing is copied.
int32_t lengthOf(const py::bytes& der, const char** data) {
  char* buffer = nullptr;
  Py_ssize_t size = 0;
  if (PyBytes_AsStringAndSize(der.ptr(), &buffer, &size) != 0) throw py::error_already_set();
  // The exported functions take a 32-bit length; anything longer is no
  // certificate they could read.
  if (size > INT32_MAX) throw py::value_error("data longer than 2 GiB");
  *data = buffer;
  return static_cast<int32_t>(size);
}

// (code, fields): VELT_GetCertInfo's record, or code alone when it failed.
py::tuple certInfo(const py::bytes& der) {
  const char* data = nullptr;
  const int32_t length = lengthOf(der, &data);
  auto record = std::make_unique<CertInfoRecord>();
  // Cleared beforehand, so a slot the call leaves alone reads as empty text.
  std::memset(record.get(), 0, sizeof *record);
  int32_t code;
  {
    py::gil_scoped_release unlocked;
    code = VELT_GetCertInfo(reinterpret_cast<const unsigned char*>(data), length, record.get());
  }
  if (code != VELT_OK) return py::make_tuple(code, py::none());
  const CertInfoRecord& r = *record;
  py::dict d;
  d["version"] = r.version;
  d["serialNumber"] = slotBytes(r.serialNumber);
  d["signatureAlgorithmKind"] = r.signatureAlgorithmKind;
  d["signatureAlgorithm"] = slotBytes(r.signatureAlgorithm);
  d["issuer"] = nameRecordDict(r.issuer);
  d["notBefore"] = slotBytes(r.notBefore);
  d["notAfter"] = slotBytes(r.notAfter);
  d["subject"] = nameRecordDict(r.subject);
  // Keeps the reported length within 0 and the array's size, so the copy below cannot read outside
  // the record: -1 gives empty bytes, and a length beyond the array gives the whole array.
  const int32_t keyLength =
      r.publicKeyLength < 0 ? 0
                            : (r.publicKeyLength > static_cast<int32_t>(sizeof r.publicKey)
                                   ? static_cast<int32_t>(sizeof r.publicKey)
                                   : r.publicKeyLength);
  d["publicKey"] = py::bytes(reinterpret_cast<const char*>(r.publicKey), static_cast<size_t>(keyLength));
  d["publicKeyAlgorithmKind"] = r.publicKeyAlgorithmKind;
  d["publicKeyAlgorithm"] = slotBytes(r.publicKeyAlgorithm);
  return py::make_tuple(code, d);
}

// Lets unique_ptr close the handle on every way out of the walk, early returns included. The code
// is dropped because a destructor has nobody to report it to.
struct HandleCloser {
  void operator()(CertExtHandle* h) const { (void)VELT_GetCertExtFinal(h); }
};

struct ExtensionEntry {
  std::string oid;
  bool critical = false;
  std::vector<uint8_t> value;  // the OCTET STRING's whole encoding
};

// The contents of an OCTET STRING's encoding (what VELT_GetExtValue gives),
// read with the runtime's own codec; empty when it is no OCTET STRING.
std::vector<uint8_t> octetStringContents(const std::vector<uint8_t>& encoding) {
  // The encoding 04 02 05 00 gives 05 00. An OCTET STRING with no contents also yields an empty
  // vector, so callers cannot tell it from a failed decode.
  velt::Asn1OctetString wrapper;
  if (wrapper.decode(encoding.data(), static_cast<int32_t>(encoding.size()), nullptr,
                     velt::kFormatBinary) != 0)
    return {};
  const int32_t n = wrapper.contentLength();
  if (n <= 0) return {};
  return std::vector<uint8_t>(wrapper.contents(), wrapper.contents() + n);
}

// Whether the basic constraints value (extnValue, tag and length included)
// carries a pathLenConstraint: the record gives 0 both for an absent one and
// for a constraint of 0. Read with the type library's own grammar.
bool pathLengthPresent(const std::vector<uint8_t>& extnValue) {
  // Two layers come off: the OCTET STRING, then the SEQUENCE in it. 04 05 30 03 01 01 FF has no
  // constraint; 04 08 30 06 01 01 FF 02 01 00 has one, of 0.
  const std::vector<uint8_t> contents = octetStringContents(extnValue);
  velt::BasicConstraints value;
  if (value.decode(contents.data(), static_cast<int32_t>(contents.size()), nullptr,
                   velt::kFormatBinary) != 0)
    return false;
  return value.pathLenConstraint.isPresent();
}

// Plain C++ only, so it can be filled without the GIL. code and failed describe opening the handle
// and the walk; each decoder has a code of its own, so its failure blanks one field and leaves the
// rest.
struct ExtensionRecords {
  int32_t code = VELT_OK;
  const char* failed = "";  // the function that failed
  std::vector<ExtensionEntry> entries;
  int32_t usageCode = VELT_OK;
  int32_t usage = 0;
  int32_t rawUsageCode = VELT_OK;
  std::vector<uint8_t> rawUsage;
  int32_t constraintsCode = VELT_OK;
  BasicConstraintsRecord constraints{};
  bool pathLengthPresent = false;
};

void readExtensions(const unsigned char* data, int32_t length, ExtensionRecords& out) {
  int32_t count = 0;
  CertExtHandle* raw = nullptr;
  out.code = VELT_GetCertExtInit(data, length, &count, &raw);
  if (out.code != VELT_OK) {
    out.failed = "VELT_GetCertExtInit";
    return;
  }
  // Ownership starts only after the opening call succeeded, and everything below needs the handle
  // open.
  std::unique_ptr<CertExtHandle, HandleCloser> handle(raw);
  // One buffer serves all extensions; each identifier is copied out before the next call
  // overwrites it.
  std::vector<char> name(kOidRoom);
  int basicConstraintsIndex = -1;
  for (int32_t i = 0; i < count; ++i) {
    ExtensionEntry entry;
    unsigned char critical = 0;
    int32_t valueLength = 0;
    // Has to come before the value call, since it reports the length that sizes the value's
    // buffer. Any failure ends the walk, and the caller then discards the entries read so far.
    out.code = VELT_GetExtAttr(handle.get(), i, kOidRoom, name.data(), &critical, &valueLength);
    if (out.code != VELT_OK) {
      out.failed = "VELT_GetExtAttr";
      return;
    }
    entry.oid.assign(name.data(), strnlen(name.data(), kOidRoom));
    entry.critical = critical != 0;
    entry.value.resize(static_cast<size_t>(valueLength > 0 ? valueLength : 0));
    out.code = VELT_GetExtValue(handle.get(), i, static_cast<uint32_t>(entry.value.size()),
                                entry.value.data());
    if (out.code != VELT_OK) {
      out.failed = "VELT_GetExtValue";
      return;
    }
    // Only the first match counts. i is also the position in out.entries, because each pass either
    // adds one entry or returns.
    if (basicConstraintsIndex < 0 && entry.oid == "2-5-29-19") basicConstraintsIndex = i;
    out.entries.push_back(std::move(entry));
  }
  out.usageCode = VELT_GetExtKeyUsage(handle.get(), &out.usage);
  int32_t rawLength = 0;
  // Asked twice: a null buffer gets only the length, then the second call fills a buffer of that
  // size. The code of the second call replaces the first, so a failure in either one shows.
  out.rawUsageCode = VELT_GetRawKeyUsage(handle.get(), nullptr, &rawLength);
  if (out.rawUsageCode == VELT_OK) {
    out.rawUsage.resize(static_cast<size_t>(rawLength > 0 ? rawLength : 0));
    out.rawUsageCode = VELT_GetRawKeyUsage(handle.get(), out.rawUsage.data(), &rawLength);
  }
  out.constraintsCode = VELT_GetExtBasicConstrainits(handle.get(), &out.constraints);
  // The decoder reads the first basicConstraints extension, as the walk
  // above finds it.
  if (out.constraintsCode == VELT_OK && basicConstraintsIndex >= 0)
    out.pathLengthPresent = pathLengthPresent(out.entries[static_cast<size_t>(basicConstraintsIndex)].value);
}

py::bytes toBytes(const std::vector<uint8_t>& v) {
  return py::bytes(reinterpret_cast<const char*>(v.data()), v.size());
}

// (code, failed function, fields): the extension handle's whole view.
py::tuple extensionRecords(const py::bytes& der) {
  const char* data = nullptr;
  const int32_t length = lengthOf(der, &data);
  ExtensionRecords records;
  {
    py::gil_scoped_release unlocked;
    readExtensions(reinterpret_cast<const unsigned char*>(data), length, records);
  }
  // Entries are dropped when the walk failed; the caller learns the code and which function gave
  // it.
  if (records.code != VELT_OK) return py::make_tuple(records.code, records.failed, py::none());
  py::list items;
  for (const ExtensionEntry& e : records.entries)
    items.append(py::make_tuple(e.oid, e.critical, toBytes(e.value), toBytes(octetStringContents(e.value))));
  py::dict d;
  d["items"] = items;
  // Both arms are wrapped as py::object because the conditional needs a single type.
  d["keyUsage"] = records.usageCode == VELT_OK ? py::object(py::int_(records.usage)) : py::object(py::none());
  d["rawKeyUsage"] = records.rawUsageCode == VELT_OK ? py::object(toBytes(records.rawUsage)) : py::object(py::none());
  if (records.constraintsCode == VELT_OK) {
    // None marks an absent path length, which the record alone could not tell from 0: a CA with a
    // limit of 0 gives (True, 0), one without a limit (True, None).
    d["basicConstraints"] = py::make_tuple(
        records.constraints.cA != 0,
        records.pathLengthPresent ? py::object(py::int_(records.constraints.pathLength)) : py::object(py::none()));
  } else {
    d["basicConstraints"] = py::none();
  }
  return py::make_tuple(records.code, "", d);
}

}  // namespace

void defineRecordFunctions(py::module_& m) {
  m.def("record_cert_info", &certInfo, py::arg("der"),
        "VELT_GetCertInfo on DER octets: (code, fields), fields None on failure.");
  m.def("record_extensions", &extensionRecords, py::arg("der"),
        "The extension handle's view of DER octets (VELT_GetCertExtInit, VELT_GetExtAttr and "
        "VELT_GetExtValue for each extension, the decoders, VELT_GetCertExtFinal): "
        "(code, failed function, fields); each extension (oid, critical, encoding, contents).");
}

}  // namespace velt_python
