// The benchmark corpus: DER certificates read into memory once, before
// anything is measured.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velt_bench {

struct Cert {
  std::string name;  // file name under the corpus folder, for reports
  std::vector<uint8_t> der;
};

struct Corpus {
  std::vector<Cert> certs;
  size_t generated = 0;  // from generated/
  size_t caStore = 0;    // from ca-store/
  size_t bytes() const;
};

// Reads every *.der file of dir/generated and dir/ca-store, in name order.
// False, with a message on stderr, when neither folder holds a certificate.
bool loadCorpus(const std::string& dir, Corpus* corpus);

}  // namespace velt_bench
