// The summary of a parsed certificate: a dozen flat values taken from the
// model on the scan's worker threads, so that a table of many certificates
// (velt.scan's summary rows, velt.dask's dataframe) costs Python a few
// objects per certificate instead of the whole document's hundred.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "certificate_document.h"

namespace velt_python {

// What a nanosecond column holds for a time it cannot hold: NumPy's NaT.
constexpr int64_t kNotATime = INT64_MIN;

struct SummaryRow {
  int32_t index = 0;
  std::string subject;  // RFC 4514 text
  std::string issuer;
  std::string serial;              // hex
  std::string signatureAlgorithm;  // its name, else its dotted identifier
  std::string keyAlgorithm;
  velt::inspect::Time notBefore;
  velt::inspect::Time notAfter;
  bool notBeforeInContract = false;  // the years 0000 to 9999
  bool notAfterInContract = false;
  int32_t keyBits = -1;  // -1 when unknown
  int64_t extensions = 0;
  std::string sha256;  // hex
};

// The fingerprints a summary needs: SHA-256 alone.
velt::inspect::Fingerprints summaryFingerprints(const uint8_t* der, size_t length);

// The summary of a parsed inspection's certificate at index. Needs no GIL.
SummaryRow summaryOf(const Inspection& inspection, int index);

// The column names in their order, as velt.dask.SUMMARY_COLUMNS gives them.
extern const char* const kSummaryColumns[12];

// One row as a dict of the summary columns: file, the texts, the times as
// aware UTC datetimes (None beyond the years 1 to 9999), key_bits None when
// unknown. Needs the GIL.
pybind11::dict summaryRow(const pybind11::object& file, const SummaryRow& row);

// Rows of one file or more, in order, as columns ready for NumPy and
// pandas: file, the texts and the names lists of str (each file's path one
// object); index and extensions octets of int64, the times octets of int64
// nanoseconds since 1970 (kNotATime beyond what they hold), key_bits octets
// of float64 (NaN when unknown). Needs the GIL.
class SummaryColumns {
 public:
  void add(const pybind11::object& file, const SummaryRow& row);
  size_t size() const { return index_.size(); }
  pybind11::dict take();

 private:
  // A text that repeats from row to row (an issuer, an algorithm's name)
  // as one object for all its rows: fewer objects to make, and a pickled
  // frame writes each once.
  pybind11::object shared(const std::string& value);

  pybind11::list file_, subject_, issuer_, serial_, signature_, key_, sha256_;
  std::unordered_map<std::string, pybind11::object> shared_;
  std::vector<int64_t> index_, notBefore_, notAfter_, extensions_;
  std::vector<double> keyBits_;
};

}  // namespace velt_python
