// A DecodeError thrown inside libvelt-inspect.so is caught here by its type,
// and its type information is the very object this program names: the
// library exports it (velt/inspect/export.h) and the dynamic linker binds
// the program's and the library's to one. Where it did not, a runtime that
// compares type information by address would let the throw pass the catch.
#include <cstdio>
#include <typeinfo>

#include <velt/inspect.h>

int main() {
  // A SEQUENCE that says three octets follow and has two.
  const unsigned char cut[] = {0x30, 0x03, 0x02, 0x01};
  try {
    velt::inspect::inspect(cut, sizeof cut);
  } catch (const velt::inspect::DecodeError& error) {
    if (&typeid(error) != &typeid(velt::inspect::DecodeError)) {
      std::fprintf(stderr, "DecodeError caught, but with the library's own type information\n");
      return 1;
    }
    std::printf("DecodeError %d caught, one type information: %s\n", error.code, error.what());
    return 0;
  }
  std::fprintf(stderr, "no DecodeError thrown\n");
  return 1;
}
