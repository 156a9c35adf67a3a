// Loads velt.dll the way an application does (LoadLibrary, GetProcAddress by
// plain name) and checks the binary interface of the eight query functions:
// each is found, each uses the cdecl convention (the caller pops the
// arguments), and each gives its documented answer to a null handle or null
// record. A DLL that needs a missing runtime DLL fails already at the load.
//
//   velt_dll_abi_check path\to\velt.dll
#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace {

// Calls fn with the given 32-bit arguments, pushed right to left, and returns
// its result. *calleePopped receives how many argument bytes the callee took
// off the stack: 0 for cdecl, 4 * count for stdcall. The stack is realigned
// to 16 bytes at the call, as the compiler's own calls have it.
std::int32_t callMeasured(FARPROC fn, const std::uint32_t* args, std::uint32_t count,
                          std::uint32_t* calleePopped) {
  std::int32_t result;
  std::uint32_t counter = count;
  const std::uint32_t* argp = args;
  __asm__ volatile(
      "movl %%esp, %%esi\n\t"           // caller's stack pointer, restored at the end
      "andl $-16, %%esp\n\t"
      "leal (,%%ecx,4), %%eax\n\t"      // pad so that esp is 16-aligned after the pushes
      "negl %%eax\n\t"
      "andl $15, %%eax\n\t"
      "subl %%eax, %%esp\n\t"
      "1:\n\t"
      "testl %%ecx, %%ecx\n\t"
      "jz 2f\n\t"
      "pushl -4(%%edx,%%ecx,4)\n\t"
      "decl %%ecx\n\t"
      "jmp 1b\n\t"
      "2:\n\t"
      "movl %%esp, %%edi\n\t"           // stack pointer at the call
      "call *%%ebx\n\t"
      "movl %%esp, %%ecx\n\t"
      "subl %%edi, %%ecx\n\t"           // bytes the callee popped
      "movl %%esi, %%esp\n\t"
      : "=a"(result), "+c"(counter), "+d"(argp)
      : "b"(fn)
      : "esi", "edi", "memory", "cc");
  *calleePopped = counter;
  return result;
}

struct Expectation {
  const char* name;
  std::uint32_t args[6];
  std::uint32_t count;
  std::int32_t result;
};

constexpr std::int32_t kNullPointer = -4015;
constexpr std::int32_t kUndecodable = -4007;

std::uint32_t addressOf(void* p) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DLL\n", argv[0]);
    return 2;
  }
  HMODULE dll = LoadLibraryA(argv[1]);
  if (dll == nullptr) {
    std::fprintf(stderr, "LoadLibrary(%s) failed, error %lu\n", argv[1], GetLastError());
    return 1;
  }

  // Out-parameters the calls may write; large enough for every record.
  static unsigned char record[16384];
  std::int32_t word = 0;
  void* handle = nullptr;
  const unsigned char notACertificate[] = {0x05, 0x00};  // NULL, not a SEQUENCE

  const Expectation calls[] = {
      {"VELT_GetCertInfo", {0, 0, 0}, 3, kNullPointer},
      {"VELT_GetCertExtInit",
       {addressOf(const_cast<unsigned char*>(notACertificate)), sizeof notACertificate, 0, addressOf(&handle)},
       4, kUndecodable},
      {"VELT_GetExtAttr", {0, 0, 0, 0, 0, 0}, 6, kNullPointer},
      {"VELT_GetExtValue", {0, 0, 0, 0}, 4, kNullPointer},
      {"VELT_GetCertExtFinal", {0}, 1, 0},
      {"VELT_GetExtKeyUsage", {0, addressOf(&word)}, 2, kNullPointer},
      {"VELT_GetRawKeyUsage", {0, 0, addressOf(&word)}, 3, kNullPointer},
      {"VELT_GetExtBasicConstrainits", {0, addressOf(record)}, 2, kNullPointer},
  };

  int failures = 0;
  for (const Expectation& c : calls) {
    FARPROC fn = GetProcAddress(dll, c.name);
    if (fn == nullptr) {
      std::fprintf(stderr, "%s: not exported\n", c.name);
      ++failures;
      continue;
    }
    std::uint32_t popped = 0;
    const std::int32_t result = callMeasured(fn, c.args, c.count, &popped);
    const bool ok = popped == 0 && result == c.result;
    std::printf("%-30s %s: result %ld (expected %ld), callee popped %lu bytes\n", c.name,
                ok ? "ok" : "FAILED", static_cast<long>(result), static_cast<long>(c.result),
                static_cast<unsigned long>(popped));
    if (!ok) {
      ++failures;
    }
  }
  FreeLibrary(dll);
  return failures == 0 ? 0 : 1;
}
