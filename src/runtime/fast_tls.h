// The thread-local variables that every decode touches (the nesting depth,
// the current arena) are declared VELT_FAST_TLS. Inside a shared library the
// default model reaches a thread-local variable through a call to
// __tls_get_addr on every access; the initial-exec model reads it at a fixed
// offset from the thread pointer. The few bytes involved fit the static TLS
// room the loader keeps for libraries opened later, so the library can still
// be loaded into a running program.
#pragma once

#if defined(__ELF__)
#define VELT_FAST_TLS __attribute__((tls_model("initial-exec")))
#else
#define VELT_FAST_TLS
#endif
