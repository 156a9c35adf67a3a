// VELT_INSPECT_API marks what libvelt-inspect.so exports: the entry points of
// velt/inspect.h, the model's out-of-line members, and DecodeError, whose
// type information must be one object in the process so that a caller's
// catch (const velt::inspect::DecodeError&) matches what the library throws
// (the GNU C++ runtime falls back to comparing the types' names; others
// compare the objects' addresses).
// Everything else is built with hidden visibility, and the library's version
// script (cmake/velt-inspect.map) keeps only the velt::inspect names.
//
// The mark is the same wherever the header is read (library, core, caller):
// a symbol's visibility is the narrowest any object gives it, so one hidden
// view of DecodeError's type information would hide it from the library.
// Windows has the static library only, and needs no mark.
#pragma once

#if defined(_WIN32) || defined(__CYGWIN__)
#define VELT_INSPECT_API
#elif defined(__GNUC__)
#define VELT_INSPECT_API __attribute__((visibility("default")))
#else
#define VELT_INSPECT_API
#endif
