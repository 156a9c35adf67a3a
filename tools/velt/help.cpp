// The tool's help texts.
#include "velt/options.h"

namespace velt_tool {
namespace {

constexpr const char kToolHelp[] =
    "Usage: velt COMMAND [OPTIONS] FILE...\n"
    "\n"
    "Reads X.509 certificates and shows what the velt library makes of them.\n"
    "Inputs may be DER or PEM (the form is told from the content); a PEM file\n"
    "may hold many certificates. FILE - reads standard input.\n"
    "\n"
    "Commands:\n"
    "  info   summary of each certificate: version, serial number, signature\n"
    "         algorithm, issuer and subject, validity dates, public key\n"
    "  ext    every extension: identifier, criticality and value; key usage\n"
    "         and basic constraints decoded\n"
    "  dump   the whole certificate as the library's decoded tree\n"
    "  scan   parse every certificate in files and folders, on all cores,\n"
    "         and count what was parsed and rejected\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help; 'velt COMMAND --help' for a command's own\n"
    "  -V, --version  show the version\n"
    "\n"
    "Inputs must be regular files (or -): FIFOs, devices and sockets are\n"
    "refused unread.\n"
    "\n"
    "Exit status: 0 when every certificate parsed, 1 when a certificate was\n"
    "rejected or an input held none, 2 for usage and I/O errors.\n";

constexpr const char kInfoHelp[] =
    "Usage: velt info [--json] FILE...\n"
    "\n"
    "Shows the library's summary of each certificate: version, serial number,\n"
    "signature algorithm, issuer and subject attributes, validity dates (local\n"
    "calendar dates), public key algorithm and key size. Identifiers are the\n"
    "library's dashed texts (1-2-840-113549-1-1-1); the kinds are the\n"
    "library's algorithm classes (0 when it has none for the algorithm).\n"
    "\n"
    "Options:\n"
    "  --json      one JSON object per certificate, one per line\n"
    "  -h, --help  show this help\n";

constexpr const char kExtHelp[] =
    "Usage: velt ext [--json] FILE...\n"
    "\n"
    "Lists every extension of each certificate in encoding order: index,\n"
    "identifier, criticality and the DER value (the contents of extnValue) in\n"
    "hexadecimal. The key usage bits and the basic constraints are decoded by\n"
    "the library (from the first extension of each kind).\n"
    "\n"
    "Options:\n"
    "  --json      one JSON object per certificate, one per line\n"
    "  -h, --help  show this help\n";

constexpr const char kDumpHelp[] =
    "Usage: velt dump FILE...\n"
    "\n"
    "Prints the whole decoded certificate as the library renders it: one line\n"
    "per component with its name, nested components indented.\n"
    "\n"
    "Options:\n"
    "  -h, --help  show this help\n";

constexpr const char kScanHelp[] =
    "Usage: velt scan [--json] [-j N] [--progress|--no-progress] PATH...\n"
    "\n"
    "Parses every certificate in the files and folders given (folders\n"
    "recursively: DER files, PEM files and PEM bundles; other files in folders\n"
    "are skipped) on all cores, then prints a summary: certificates parsed,\n"
    "rejected by code, certificates per second. Rejections are reported on\n"
    "standard error, and so are files and folders that cannot be read, which\n"
    "the summary counts (exit status 2).\n"
    "\n"
    "Options:\n"
    "  --json          one JSON object per certificate on standard output, one\n"
    "                  per line; the summary is one JSON object, the last line\n"
    "                  on standard error\n"
    "  -j, --jobs N    worker threads (default: one per core)\n"
    "  --progress      show the progress bar on standard error even when it is\n"
    "                  not a terminal; --no-progress never shows it\n"
    "  -h, --help      show this help\n";

}  // namespace

const char* helpText(Command command) {
  switch (command) {
    case Command::kInfo: return kInfoHelp;
    case Command::kExt: return kExtHelp;
    case Command::kDump: return kDumpHelp;
    case Command::kScan: return kScanHelp;
    case Command::kNone: break;
  }
  return kToolHelp;
}

}  // namespace velt_tool
