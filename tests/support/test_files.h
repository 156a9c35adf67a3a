// File helpers of the tests: whole files, the DER certificates of a PEM file,
// and the certificate corpora (the system's CA store and the generated
// corpus). Header-only, so that every test executable can use them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "runtime/base64.h"

namespace velt {
namespace test {

using Bytes = std::vector<uint8_t>;

// The whole file; false when it cannot be read.
inline bool readFile(const std::string& path, Bytes* out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out->clear();
  uint8_t chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out->insert(out->end(), chunk, chunk + n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

inline bool readTextFile(const std::string& path, std::string* out) {
  Bytes bytes;
  if (!readFile(path, &bytes)) return false;
  out->assign(bytes.begin(), bytes.end());
  return true;
}

// The DER bodies of every "-----BEGIN CERTIFICATE-----" block in a PEM text
// (trusted-certificate blocks included).
inline std::vector<Bytes> pemCertificates(const std::string& pem) {
  std::vector<Bytes> result;
  const char* const kBegins[] = {"-----BEGIN CERTIFICATE-----",
                                 "-----BEGIN TRUSTED CERTIFICATE-----"};
  size_t pos = 0;
  for (;;) {
    size_t begin = std::string::npos;
    size_t beginLength = 0;
    for (const char* marker : kBegins) {
      const size_t at = pem.find(marker, pos);
      if (at < begin) {
        begin = at;
        beginLength = std::char_traits<char>::length(marker);
      }
    }
    if (begin == std::string::npos) break;
    const size_t bodyStart = begin + beginLength;
    const size_t end = pem.find("-----END", bodyStart);
    if (end == std::string::npos) break;
    Bytes der;
    if (velt::base64Decode(std::string_view(pem).substr(bodyStart, end - bodyStart), der) == 0)
      result.push_back(der);
    pos = end + 8;
  }
  return result;
}

// Regular files (symbolic links followed) in dir whose names end in suffix,
// sorted by name; empty when dir cannot be read.
inline std::vector<std::string> listFiles(const std::string& dir, const std::string& suffix) {
  std::vector<std::string> files;
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec);
  if (ec) return files;
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    if (name.size() < suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    std::error_code statError;
    if (!std::filesystem::is_regular_file(entry.path(), statError)) continue;
    files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// One certificate of a corpus and where it came from.
struct CorpusCertificate {
  std::string origin;  // file name, with the block number for a PEM file of several
  Bytes der;
};

// Every certificate of the CA store folder, converted to DER: the PEM blocks
// of all its files (hashed links and bundles included), each certificate once.
inline std::vector<CorpusCertificate> caStoreCertificates(const std::string& dir) {
  std::vector<CorpusCertificate> result;
  std::vector<Bytes> seen;
  for (const std::string& path : listFiles(dir, "")) {
    std::string pem;
    if (!readTextFile(path, &pem)) continue;
    const std::vector<Bytes> blocks = pemCertificates(pem);
    const std::string name = std::filesystem::path(path).filename().string();
    for (size_t i = 0; i < blocks.size(); ++i) {
      if (std::find(seen.begin(), seen.end(), blocks[i]) != seen.end()) continue;
      seen.push_back(blocks[i]);
      result.push_back({blocks.size() > 1 ? name + "#" + std::to_string(i) : name, blocks[i]});
    }
  }
  return result;
}

// Every .der file of the generated corpus.
inline std::vector<CorpusCertificate> generatedCertificates(const std::string& dir) {
  std::vector<CorpusCertificate> result;
  for (const std::string& path : listFiles(dir, ".der")) {
    CorpusCertificate c{std::filesystem::path(path).filename().string(), {}};
    if (readFile(path, &c.der)) result.push_back(std::move(c));
  }
  return result;
}

}  // namespace test
}  // namespace velt
