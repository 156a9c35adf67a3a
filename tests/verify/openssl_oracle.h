// openssl verify -x509_strict as a second opinion on a chain made in the
// test: the same certificates, the same time, the server purpose and the
// name. The files lie in a folder of this run's own, since every build's
// tests write the shared temporary folder at once.
#pragma once

#ifdef VELT_OPENSSL_PROGRAM

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "test_chains.h"

namespace velt::test::chains {

inline std::string pem(const Bytes& der) {
  std::unique_ptr<BIO, void (*)(BIO*)> b64(BIO_new(BIO_f_base64()), BIO_free_all);
  BIO* mem = BIO_new(BIO_s_mem());
  BIO_push(b64.get(), mem);
  BIO_write(b64.get(), der.data(), static_cast<int>(der.size()));
  (void)BIO_flush(b64.get());
  char* data = nullptr;
  const long n = BIO_get_mem_data(mem, &data);
  return "-----BEGIN CERTIFICATE-----\n" + std::string(data, static_cast<size_t>(n)) +
         "-----END CERTIFICATE-----\n";
}

// roots: the anchors (-CAfile); untrusted: the pool of intermediates.
// policyCheck asks openssl to process policies as velt always does.
inline bool opensslAccepts(const Bytes& leaf, const std::vector<Bytes>& untrusted,
                           const std::vector<Bytes>& roots, int64_t at,
                           const std::optional<std::string>& name, bool policyCheck = true) {
  static const std::string dir = [] {
    std::string pattern = ::testing::TempDir() + "/velt_verify_oracle_XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    return std::string(made ? made : ::testing::TempDir());
  }();
  auto write = [](const std::string& file, const std::vector<Bytes>& ders) {
    const std::string path = dir + "/" + file;
    FILE* f = std::fopen(path.c_str(), "w");
    for (const Bytes& der : ders) {
      const std::string text = pem(der);
      std::fwrite(text.data(), 1, text.size(), f);
    }
    std::fclose(f);
    return path;
  };
  std::string command = std::string(VELT_OPENSSL_PROGRAM) + " verify -x509_strict -CAfile " +
                        write("velt_roots.pem", roots);
  if (!untrusted.empty()) command += " -untrusted " + write("velt_untrusted.pem", untrusted);
  command += " -attime " + std::to_string(at) + " -purpose sslserver";
  if (policyCheck) command += " -policy_check";
  if (name) command += " -verify_hostname " + *name;
  command += " " + write("velt_leaf.pem", {leaf}) + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace velt::test::chains

#endif
