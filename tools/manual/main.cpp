// velt_manual: writes the manual page and the shell completions of the velt
// tool, made from its help texts, at build time.
//
//   velt_manual OUT_DIR VERSION SCHEMA_PATH
//
// writes OUT_DIR/velt.1, OUT_DIR/velt.bash and OUT_DIR/_velt.
#include <cstdio>
#include <string>

#include "manual/completions.h"
#include "manual/man_page.h"

namespace {

bool writeFile(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::perror(path.c_str());
    return false;
  }
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: velt_manual OUT_DIR VERSION SCHEMA_PATH\n", stderr);
    return 2;
  }
  const std::string dir = argv[1];
  const bool ok = writeFile(dir + "/velt.1", velt_manual::manPage(argv[2], argv[3])) &&
                  writeFile(dir + "/velt.bash", velt_manual::bashCompletion()) &&
                  writeFile(dir + "/_velt", velt_manual::zshCompletion());
  return ok ? 0 : 1;
}
