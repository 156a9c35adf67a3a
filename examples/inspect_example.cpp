// Reads a DER certificate, prints its subject and the names of its
// extensions, then the certificate as JSON; or why it does not decode.
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include <velt/inspect.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: inspect_example CERT.der\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::cerr << "cannot open " << argv[1] << "\n";
    return 2;
  }
  std::vector<unsigned char> der((std::istreambuf_iterator<char>(file)),
                                 std::istreambuf_iterator<char>());

  try {
    velt::inspect::Certificate cert = velt::inspect::inspect(der.data(), der.size());
    std::cout << "subject: " << cert.subject.rfc4514 << "\n";
    for (const velt::inspect::Extension& extension : cert.extensions) {
      // The name is "" for an identifier velt has no name for.
      std::cout << "extension: " << (extension.name.empty() ? extension.oid : extension.name)
                << (extension.critical ? " (critical)" : "") << "\n";
    }
    std::cout << velt::inspect::toJson(cert) << "\n";
  } catch (const velt::inspect::DecodeError& error) {
    std::cerr << "not a certificate: " << error.what() << " (code " << error.code << ", at "
              << (error.path.empty() ? "the certificate" : error.path) << ", offset "
              << error.offset << ")\n";
    std::cout << velt::inspect::toJson(error) << "\n";
    return 1;
  }
  return 0;
}
