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
    "  info    the whole certificate for a person: version, serial number,\n"
    "          algorithms, names, validity, public key, every extension\n"
    "          decoded, signature, fingerprints; where a rejected one failed\n"
    "  ext     every extension, decoded\n"
    "  record  the CertInfoRecord exactly as VELT_GetCertInfo fills it\n"
    "  dump    the whole certificate as the library's decoded tree\n"
    "  scan    parse every certificate in files and folders, on all cores,\n"
    "          and count what was parsed and rejected, and why\n"
    "\n"
    "With --json, info, ext, record and scan print one JSON object per\n"
    "certificate, one per line; for info and scan the objects follow the\n"
    "schema in schema/certificate.schema.json.\n"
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
    "Shows each certificate whole, decoded by the library's inspection:\n"
    "version; serial number in hex and decimal; signature algorithm with its\n"
    "parameters; issuer and subject attribute by attribute in encoding order,\n"
    "with their RFC 4514 text; validity in UTC; public key (algorithm, curve,\n"
    "bits); each extension decoded, critical ones marked; the signature\n"
    "value; SHA-1 and SHA-256 fingerprints of the certificate's DER. Texts are\n"
    "UTF-8. A certificate that does not decode is shown with its code, what\n"
    "the code means, the component path and the byte offset of the failure.\n"
    "\n"
    "Options:\n"
    "  --json      one JSON object per certificate, one per line, as the\n"
    "              schema schema/certificate.schema.json describes: file,\n"
    "              index, status (\"parsed\" or \"rejected\"), error (when\n"
    "              rejected), then every decoded member and the fingerprints\n"
    "  -h, --help  show this help\n";

constexpr const char kRecordHelp[] =
    "Usage: velt record [--json] [--ext] FILE...\n"
    "\n"
    "Shows the CertInfoRecord as VELT_GetCertInfo fills it, the view an\n"
    "application of the exported functions gets: version, serial number,\n"
    "signature algorithm, issuer and subject attributes, validity dates (local\n"
    "calendar dates), public key algorithm and key size. Identifiers are the\n"
    "library's dashed texts (1-2-840-113549-1-1-1); the kinds are the\n"
    "library's algorithm classes (0 when it has none for the algorithm).\n"
    "\n"
    "With --ext, shows instead what the extension handle gives: every\n"
    "extension's identifier, criticality and value octets as VELT_GetExtAttr\n"
    "and VELT_GetExtValue return them, and the key usage and basic\n"
    "constraints records of VELT_GetExtKeyUsage and VELT_GetExtBasicConstrainits.\n"
    "\n"
    "Options:\n"
    "  --json      one JSON object per certificate, one per line\n"
    "  --ext       the extension handle's view\n"
    "  -h, --help  show this help\n";

constexpr const char kExtHelp[] =
    "Usage: velt ext [--json] FILE...\n"
    "\n"
    "Lists every extension of each certificate in encoding order, decoded:\n"
    "identifier and name, the critical mark, and the value (general names as\n"
    "DNS:, IP:, email:, URI:, DirName:, othername:, ...; key usages by name;\n"
    "policies, distribution points, access methods, timestamps, ...). An\n"
    "extension the library does not know is shown in hexadecimal; a known one\n"
    "whose value does not decode is shown with the reason (and the exit\n"
    "status is 1).\n"
    "\n"
    "Options:\n"
    "  --json      one JSON object per certificate, one per line: file,\n"
    "              index, status and the extensions as info --json gives them\n"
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
    "Usage: velt scan [--json] [--verbose] [--unique] [-j N] [--progress|--no-progress] PATH...\n"
    "\n"
    "Parses every certificate in the files and folders given (folders\n"
    "recursively: files that start like DER or hold a CERTIFICATE block; keys,\n"
    "requests, CRLs, other PEM blocks, other files, FIFOs and sockets are\n"
    "passed over and counted by reason) on all cores, in walk order, then\n"
    "prints a summary: certificates parsed and\n"
    "rejected, the rejections grouped by reason (code and component path)\n"
    "with a count and an example file each, certificates per second. A\n"
    "certificate is rejected only when it does not decode. Files and folders\n"
    "that cannot be read are reported on standard error and counted (exit\n"
    "status 2).\n"
    "\n"
    "Options:\n"
    "  --json          one JSON object per certificate on standard output, one\n"
    "                  per line, as info --json gives them; the summary is one\n"
    "                  JSON object, the last line on standard error\n"
    "  -v, --verbose   also report each rejected certificate, and each file\n"
    "                  passed over, on standard error\n"
    "  --unique        read each distinct certificate (by SHA-256) once and\n"
    "                  count the duplicates skipped\n"
    "  -j, --jobs N    worker threads (default: one per core)\n"
    "  --progress      show the progress bar on standard error even when it is\n"
    "                  not a terminal; --no-progress never shows it\n"
    "  -h, --help      show this help\n";

}  // namespace

const char* helpText(Command command) {
  switch (command) {
    case Command::kInfo: return kInfoHelp;
    case Command::kRecord: return kRecordHelp;
    case Command::kExt: return kExtHelp;
    case Command::kDump: return kDumpHelp;
    case Command::kScan: return kScanHelp;
    case Command::kNone: break;
  }
  return kToolHelp;
}

}  // namespace velt_tool
