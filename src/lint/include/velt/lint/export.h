// VELT_LINT_API marks what libvelt-lint.so exports: the entry points of
// velt/lint.h. Everything else is built with hidden visibility, and the
// library's version script (cmake/velt-lint.map) keeps only the velt::lint
// names. The mark is the same wherever the header is read, as
// VELT_INSPECT_API's is (velt/inspect/export.h); Windows has the static
// library only, and needs no mark.
#pragma once

#if defined(_WIN32) || defined(__CYGWIN__)
#define VELT_LINT_API
#elif defined(__GNUC__)
#define VELT_LINT_API __attribute__((visibility("default")))
#else
#define VELT_LINT_API
#endif
