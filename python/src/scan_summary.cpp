/*
 * Turns a parsed certificate into twelve flat values and then into Python objects, one dict per
 * row or a column per field. summaryOf copies what it needs from an Inspection into a SummaryRow
 * without touching Python; summaryRow and SummaryColumns::add then read that row with the GIL
 * held. The inspection's SHA-256 must already be filled in, for which summaryFingerprints is
 * enough. Both output shapes take their keys from one shared array of interned names and match
 * values to them by position.
 */
#include "scan_summary.h"

#include <datetime.h>

#include <cmath>
#include <ctime>
#include <limits>

#include "digests/fingerprints.h"
#include "inspect/value_text.h"
#include "primitives/calendar.h"

namespace py = pybind11;

namespace velt_python {

// summaryRow and SummaryColumns::take pair their values with these names by position alone, so a
// reordering or a new column has to be made in all three places, along with the count 12.
const char* const kSummaryColumns[12] = {
    "file",       "index",         "subject",       "issuer",         "serial",     "not_before",
    "not_after", "signature_algorithm", "key_algorithm", "key_bits", "extensions", "sha256"};

namespace {

const std::string& nameOrOid(const velt::inspect::Algorithm& algorithm) {
  return algorithm.name.empty() ? algorithm.oid : algorithm.name;
}

// The digits of a fraction of a second as a count of units of 10^-digits
// seconds: "5" is 500 milliseconds for digits 3; digits beyond are dropped.
int64_t fractionIn(const std::string& fraction, int digits) {
  int64_t value = 0;
  // Missing digits count as zeros, which scales a short fraction: "25" with digits 3 goes 2, 25,
  // 250. The characters must be decimal digits, as none is checked here.
  for (int i = 0; i < digits; ++i) {
    const bool present = static_cast<size_t>(i) < fraction.size();
    value = value * 10 + (present ? fraction[static_cast<size_t>(i)] - '0' : 0);
  }
  return value;
}

// Nanoseconds since 1970 of a time the contract holds; kNotATime for one it
// does not, or beyond the 64-bit count (about the years 1678 to 2261).
int64_t nanoseconds(const velt::inspect::Time& time, bool inContract) {
  // The quotient is 9223372036; taking one off leaves room for a fraction of up to 999999999 on
  // top without overflow. The same bound below zero stays above INT64_MIN, so no real time equals
  // kNotATime.
  constexpr int64_t kMaxSeconds = std::numeric_limits<int64_t>::max() / 1000000000 - 1;
  if (!inContract || time.unixSeconds > kMaxSeconds || time.unixSeconds < -kMaxSeconds)
    return kNotATime;
  // The fraction counts forward from the second before 1970 too: -1 second with "5" gives
  // -500000000.
  return time.unixSeconds * 1000000000 + fractionIn(time.fraction, 9);
}

// An aware UTC datetime, microseconds kept; None beyond the years 1 to 9999.
py::object datetimeOf(const velt::inspect::Time& time, bool inContract) {
  std::tm fields{};
  if (!inContract || !velt::fieldsFromInstant(time.unixSeconds, &fields)) return py::none();
  const int year = fields.tm_year + 1900;
  // A time in the contract may still be in year 0, which Python's datetime cannot hold.
  if (year < 1 || year > 9999) return py::none();
  // The datetime C API pointer is null until imported, so the first call made here imports it; a
  // failed import leaves it null with a Python error set.
  if (!PyDateTimeAPI) {
    PyDateTime_IMPORT;
    if (!PyDateTimeAPI) throw py::error_already_set();
  }
  PyObject* value = PyDateTimeAPI->DateTime_FromDateAndTime(
      year, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec,
      static_cast<int>(fractionIn(time.fraction, 6)), PyDateTime_TimeZone_UTC,
      PyDateTimeAPI->DateTimeType);
  if (!value) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(value);
}

// The column names as interned str, made once and kept for the process:
// they outlive every row.
PyObject* const* columnNames() {
  static PyObject** names = [] {
    // The array is never freed, so no reference is dropped after the interpreter has ended. If a
    // name fails, the exception leaves the static uninitialised and the next call tries again.
    auto** made = new PyObject*[12];
    for (int i = 0; i < 12; ++i) {
      made[i] = PyUnicode_InternFromString(kSummaryColumns[i]);
      if (!made[i]) throw py::error_already_set();
    }
    return made;
  }();
  return names;
}

py::str text(const std::string& value) {
  // With "replace", octets that are not valid UTF-8 become U+FFFD instead of raising and losing
  // the whole row.
  PyObject* made = PyUnicode_DecodeUTF8(value.data(), static_cast<Py_ssize_t>(value.size()), "replace");
  if (!made) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(made);
}

template <typename T>
py::bytes octetsOf(const std::vector<T>& values) {
  // The values are copied as they lie in memory, so a reader must use the same element width and
  // the machine's byte order. An empty column gives empty bytes.
  return py::bytes(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

}  // namespace

velt::inspect::Fingerprints summaryFingerprints(const uint8_t* der, size_t length) {
  velt::inspect::Fingerprints out;
  out.sha256 = velt::digests::sha256Of(der, length);
  return out;
}

SummaryRow summaryOf(const Inspection& inspection, int index) {
  const velt::inspect::Certificate& c = inspection.certificate;
  SummaryRow row;
  row.index = index;
  row.subject = c.subject.rfc4514;
  row.issuer = c.issuer.rfc4514;
  row.serial = c.serialNumber.hex;
  row.signatureAlgorithm = nameOrOid(c.signatureAlgorithm);
  row.keyAlgorithm = nameOrOid(c.subjectPublicKeyInfo.algorithm);
  row.notBefore = c.notBefore;
  row.notAfter = c.notAfter;
  row.notBeforeInContract = velt::inspect::timeInContract(c.notBefore);
  row.notAfterInContract = velt::inspect::timeInContract(c.notAfter);
  // A size of -1 marks an unknown key size; summaryRow turns it into None and SummaryColumns::add
  // into NaN.
  row.keyBits = c.subjectPublicKeyInfo.bits.value_or(-1);
  row.extensions = static_cast<int64_t>(c.extensions.size());
  row.sha256 = velt::inspect::hexText(inspection.fingerprints.sha256);
  return row;
}

py::dict summaryRow(const py::object& file, const SummaryRow& row) {
  PyObject* const* names = columnNames();
  const py::object values[12] = {
      file,
      py::int_(row.index),
      text(row.subject),
      text(row.issuer),
      text(row.serial),
      datetimeOf(row.notBefore, row.notBeforeInContract),
      datetimeOf(row.notAfter, row.notAfterInContract),
      text(row.signatureAlgorithm),
      text(row.keyAlgorithm),
      row.keyBits < 0 ? py::object(py::none()) : py::object(py::int_(row.keyBits)),
      py::int_(row.extensions),
      text(row.sha256)};
  py::dict out;
  for (int i = 0; i < 12; ++i) {
    if (!values[i]) throw py::error_already_set();
    if (PyDict_SetItem(out.ptr(), names[i], values[i].ptr()) != 0) throw py::error_already_set();
  }
  return out;
}

py::object SummaryColumns::shared(const std::string& value) {
  auto found = shared_.find(value);
  // The text is decoded only on its first appearance; later rows get another reference to the same
  // str.
  if (found == shared_.end()) found = shared_.emplace(value, text(value)).first;
  return found->second;
}

void SummaryColumns::add(const py::object& file, const SummaryRow& row) {
  file_.append(file);
  index_.push_back(row.index);
  subject_.append(text(row.subject));
  issuer_.append(shared(row.issuer));
  serial_.append(text(row.serial));
  notBefore_.push_back(nanoseconds(row.notBefore, row.notBeforeInContract));
  notAfter_.push_back(nanoseconds(row.notAfter, row.notAfterInContract));
  signature_.append(shared(row.signatureAlgorithm));
  key_.append(shared(row.keyAlgorithm));
  // The column is float64 because an integer one has no value for missing: 2048 is stored as
  // 2048.0.
  keyBits_.push_back(row.keyBits < 0 ? std::numeric_limits<double>::quiet_NaN()
                                     : static_cast<double>(row.keyBits));
  extensions_.push_back(row.extensions);
  sha256_.append(text(row.sha256));
}

// The dict receives the very lists the rows were appended to, while the numeric vectors are copied
// into bytes. Resetting the object afterwards gives it new lists and an empty cache of shared
// texts, so rows added later cannot change a dict already handed out.
py::dict SummaryColumns::take() {
  PyObject* const* names = columnNames();
  const py::object columns[12] = {file_,        octetsOf(index_),    subject_,
                                  issuer_,      serial_,             octetsOf(notBefore_),
                                  octetsOf(notAfter_), signature_,   key_,
                                  octetsOf(keyBits_),  octetsOf(extensions_), sha256_};
  py::dict out;
  for (int i = 0; i < 12; ++i)
    if (PyDict_SetItem(out.ptr(), names[i], columns[i].ptr()) != 0) throw py::error_already_set();
  *this = SummaryColumns();
  return out;
}

}  // namespace velt_python
