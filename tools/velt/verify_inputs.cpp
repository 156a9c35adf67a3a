/*
 * Turns paths and option text into what path validation works on: parsed certificates, a time in
 * seconds and a digest in hex. A single file goes through readCertificates and a folder through
 * readFolder, and both hand what they extract to inspectAll, which appends the entries that parse.
 * readRoots chooses between the two. An unreadable file is an error when named itself but is
 * passed over inside a folder, and finding no certificate is not an error at this level.
 */
#include "velt/verify_inputs.h"

#include <openssl/x509.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "velt/inspect.h"
#include "velt/layers.h"
#include "primitives/calendar.h"

namespace velt_tool {
namespace {

namespace fs = std::filesystem;

void inspectAll(const FileCertificates& found, std::vector<velt::inspect::Certificate>& out) {
  for (const auto& item : found.items) {
    // Entries with an error status or no DER are dropped, as are those that fail to decode below,
    // whose error goes no further.
    if (item.status != 0 || item.der.empty()) continue;
    velt::inspect::Certificate c;
    velt::inspect::DecodeError error;
    if (velt::inspect::inspect(item.der.data(), item.der.size(), c, error))
      out.push_back(std::move(c));
  }
}

bool readFolder(const std::string& path, std::vector<velt::inspect::Certificate>& out,
                std::string& error) {
  std::error_code ec;
  std::vector<std::string> files;
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    if (it->is_regular_file(fileError)) files.push_back(it->path().string());
  }
  // The loop ends on ec whether opening the folder failed or a later step did, so a partial
  // listing is never used.
  if (ec) {
    error = path + ": " + ec.message();
    return false;
  }
  // Directory iteration has no specified order; sorting keeps the order of the certificates steady
  // between runs.
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    InputFile input = velt::files::readInput(file, velt::files::kMaxInputBytes,
                                             velt::files::Streams::kRefuse);
    if (!input.ok) continue;
    const FileCertificates found = extractCertificates(std::move(input.bytes));
    const char* why = nullptr;
    if (worthReading(found, &why)) inspectAll(found, out);
  }
  return true;
}

int digit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// Takes exactly n digits, with no sign or space: for a two-digit field 05 gives 5, while 5- fails.
bool number(const std::string& s, size_t at, size_t n, int& out) {
  if (at + n > s.size()) return false;
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (digit(s[i]) < 0) return false;
    out = out * 10 + digit(s[i]);
  }
  return true;
}

}  // namespace

bool readCertificates(const std::string& path, std::vector<velt::inspect::Certificate>& out,
                      std::string& error) {
  InputFile input = readInput(path);
  if (!input.ok) {
    error = displayName(path) + ": " + input.error;
    return false;
  }
  inspectAll(extractCertificates(std::move(input.bytes)), out);
  return true;
}

bool readRoots(const std::string& where, std::vector<velt::inspect::Certificate>& out,
               std::string& error) {
  std::string path = where;
  // The environment wins over the built-in locations, and a file over a folder in both; a file
  // really called system needs a path such as ./system.
  if (where == "system") {
    const char* file = std::getenv(X509_get_default_cert_file_env());
    const char* dir = std::getenv(X509_get_default_cert_dir_env());
    std::error_code ec;
    if (file) path = file;
    else if (dir) path = dir;
    else if (fs::is_regular_file(X509_get_default_cert_file(), ec)) path = X509_get_default_cert_file();
    else path = X509_get_default_cert_dir();
  }
  std::error_code ec;
  if (fs::is_directory(path, ec)) return readFolder(path, out, error);
  return readCertificates(path, out, error);
}

std::optional<int64_t> parseRfc3339(const std::string& s) {
  int year, month, day, hour, minute, second;
  // The size test must come before s[4] and the other fixed positions, which run up to 18; it also
  // ensures that s[19], where the suffix begins, exists.
  if (!number(s, 0, 4, year) || s.size() < 20 || s[4] != '-' || !number(s, 5, 2, month) ||
      s[7] != '-' || !number(s, 8, 2, day) || (s[10] != 'T' && s[10] != 't') ||
      !number(s, 11, 2, hour) || s[13] != ':' || !number(s, 14, 2, minute) || s[16] != ':' ||
      !number(s, 17, 2, second))
    return std::nullopt;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month is tested before it indexes kDays. February may have 29 days here, which the leap test
  // below settles, and second 60 passes as a leap second.
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] || hour > 23 ||
      minute > 59 || second > 60)
    return std::nullopt;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && day == 29 && !leap) return std::nullopt;
  size_t at = 19;
  if (at < s.size() && s[at] == '.') {
    ++at;
    const size_t digits = at;
    while (at < s.size() && digit(s[at]) >= 0) ++at;
    if (at == digits) return std::nullopt;
  }
  int64_t offset = 0;
  if (at + 1 == s.size() && (s[at] == 'Z' || s[at] == 'z')) {
  } else if (at + 6 == s.size() && (s[at] == '+' || s[at] == '-') && s[at + 3] == ':') {
    int oh, om;
    if (!number(s, at + 1, 2, oh) || !number(s, at + 4, 2, om) || oh > 23 || om > 59)
      return std::nullopt;
    offset = (oh * 60 + om) * 60 * (s[at] == '+' ? 1 : -1);
  } else {
    return std::nullopt;
  }
  // Local time less its offset is UTC: 00:00:00+02:00 has offset (2 * 60 + 0) * 60 = 7200, which
  // lands on 22:00:00 the day before. Second 60 counts as 59.
  return velt::daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 +
         std::min(second, 59) - offset;
}

std::string sha256Hex(const velt::inspect::Certificate& certificate) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t v : velt::digests::sha256Of(certificate.der.data(), certificate.der.size())) {
    out += kDigits[v >> 4];
    out += kDigits[v & 15];
  }
  return out;
}

}  // namespace velt_tool
