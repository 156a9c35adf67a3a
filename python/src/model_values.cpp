// The model's leaf values as Python objects.
#include "model_objects.h"

#include <datetime.h>

#include <ctime>

#include "primitives/calendar.h"

namespace py = pybind11;

namespace velt_python {

py::bytes bytesOf(const uint8_t* octets, size_t n) {
  return py::bytes(reinterpret_cast<const char*>(octets), n);
}

py::str textOf(std::string_view utf8) {
  // The model's texts are UTF-8 by construction; "replace" keeps a str in hand all the same.
  auto text = py::reinterpret_steal<py::str>(
      PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "replace"));
  if (!text) throw py::error_already_set();
  return text;
}

py::object textOrNone(std::string_view utf8) {
  if (utf8.empty()) return py::none();
  return textOf(utf8);
}

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

}  // namespace

py::int_ integerOf(const std::string& hex) {
  std::vector<unsigned char> octets(hex.size() / 2);
  for (size_t i = 0; i < octets.size(); ++i)
    octets[i] = static_cast<unsigned char>(hexDigit(hex[2 * i]) << 4 | hexDigit(hex[2 * i + 1]));
  if (octets.empty()) return py::int_(0);
  // Two's complement, big-endian, any length: no decimal text in between,
  // so no limit on the digits int() reads.
  PyObject* value = _PyLong_FromByteArray(octets.data(), octets.size(), 0, 1);
  if (!value) throw py::error_already_set();
  return py::reinterpret_steal<py::int_>(value);
}

py::object datetimeOf(int64_t unixSeconds, uint32_t microseconds) {
  if (!PyDateTimeAPI) {
    PyDateTime_IMPORT;
    if (!PyDateTimeAPI) throw py::error_already_set();
  }
  std::tm fields{};
  if (!velt::fieldsFromInstant(unixSeconds, &fields)) return py::none();
  const int year = fields.tm_year + 1900;
  if (year < 1 || year > 9999) return py::none();
  PyObject* value = PyDateTimeAPI->DateTime_FromDateAndTime(
      year, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec,
      static_cast<int>(microseconds), PyDateTime_TimeZone_UTC, PyDateTimeAPI->DateTimeType);
  if (!value) throw py::error_already_set();
  return py::reinterpret_steal<py::object>(value);
}

py::object datetimeOf(const model::Time& time) {
  // Digits of a fraction beyond microseconds are dropped.
  uint32_t microseconds = 0;
  for (size_t i = 0; i < 6; ++i)
    microseconds = microseconds * 10 +
                   (i < time.fraction.size() ? static_cast<uint32_t>(time.fraction[i] - '0') : 0);
  return datetimeOf(time.unixSeconds, microseconds);
}

}  // namespace velt_python
