/*
 * Gathers the .der files of two subfolders into one in-memory list, each folder in sorted path
 * order and generated ahead of ca-store, and returns false only when that list ends up empty.
 */
#include "corpus.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace velt_bench {

namespace fs = std::filesystem;

size_t Corpus::bytes() const {
  size_t n = 0;
  for (const Cert& c : certs) n += c.der.size();
  return n;
}

namespace {

size_t loadFolder(const fs::path& dir, const std::string& label, std::vector<Cert>* out) {
  std::error_code ec;
  // The error code keeps a missing folder from throwing; it simply counts as zero files.
  if (!fs::is_directory(dir, ec)) return 0;
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".der") files.push_back(e.path());
  // Directory iteration has no specified order; sorting gives every run the same sequence.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    Cert cert;
    cert.name = label + "/" + file.filename().string();
    cert.der.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!cert.der.empty()) out->push_back(std::move(cert));
  }
  return files.size();
}

}  // namespace

bool loadCorpus(const std::string& dir, Corpus* corpus) {
  corpus->generated = loadFolder(fs::path(dir) / "generated", "generated", &corpus->certs);
  corpus->caStore = loadFolder(fs::path(dir) / "ca-store", "ca-store", &corpus->certs);
  // Tests the list rather than the two counts, because a file that reads as empty is counted but
  // not added.
  if (corpus->certs.empty()) {
    std::fprintf(stderr,
                 "no certificates under %s/generated or %s/ca-store; make them with "
                 "scripts/make-bench-corpus.sh %s\n",
                 dir.c_str(), dir.c_str(), dir.c_str());
    return false;
  }
  return true;
}

}  // namespace velt_bench
