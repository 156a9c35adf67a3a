// The tool's help texts. They are also the source of the manual page and
// the shell completions (tools/manual/), which read the usage lines, the
// paragraphs and the two-column lists ("Commands:", "Options:") from them:
// an option is listed on its own line, its names first.
#include "velt/options.h"

#include <string>

namespace velt_tool {
namespace {

// Returned for Command::kNone, and the one text that holds the @SCHEMA@ mark, which helpText
// replaces with a path. The mark has a line to itself, so a path of any length leaves the wrapping
// of the sentence around it alone. The adjacent literals join into one string, so each piece needs
// its own \n or it runs into the next. The exit statuses at the end serve the commands whose texts
// give none, such as info and record; lint, verify and chain close with their own, because there 1
// also stands for a judgement on objects that parsed.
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
    "          decoded, signature, fingerprints; where a rejected one failed;\n"
    "          requests, precertificates and the entries of PKCS #7 bundles\n"
    "          and of a log's get-entries response too\n"
    "  ext     every extension, decoded\n"
    "  record  the CertInfoRecord exactly as VELT_GetCertInfo fills it\n"
    "  dump    the whole certificate as the library's decoded tree\n"
    "  scan    parse every certificate in files and folders, on all cores,\n"
    "          and count what was parsed and rejected, and why\n"
    "  lint    judge every certificate, CRL and OCSP response in files and\n"
    "          folders against RFC 5280, the CA/Browser Forum Baseline\n"
    "          Requirements and community checks\n"
    "  verify  whether a certificate chains to a trusted root and is valid for\n"
    "          a name, a time and a purpose\n"
    "  chain   order a bundle from leaf to root and show its links and gaps\n"
    "\n"
    "With --json, info, ext, record and scan print one JSON object per\n"
    "certificate, one per line, and scan a summary object; the JSON Schema\n"
    "@SCHEMA@\n"
    "describes every one of them.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help; 'velt COMMAND --help' for a command's own\n"
    "  -V, --version  show the version\n"
    "\n"
    "Inputs must be regular files (or -): FIFOs, devices and sockets are\n"
    "refused unread.\n"
    "\n"
    "Exit status: 0 when every object read parsed, 1 when one was rejected\n"
    "or an input held none, 2 for usage and I/O errors.\n";

// The promise that a rejected certificate is shown, not just reported, rests on runInfo: both its
// handler and its rejection callback inspect the item and pass it to the same show step, with or
// without --json. The option text sends the reader to velt --help for the schema's file because
// only that text has the path filled in; writing the mark here as well would work, since helpText
// searches whichever text it picked.
constexpr const char kInfoHelp[] =
    "Usage: velt info [--json] FILE...\n"
    "\n"
    "Shows each certificate whole, decoded by the library's inspection:\n"
    "version; serial number in hex and decimal; signature algorithm with its\n"
    "parameters; issuer and subject attribute by attribute in encoding order,\n"
    "with their RFC 4514 text; validity in UTC; public key (algorithm, curve,\n"
    "bits); each extension decoded, critical ones marked; the deviations\n"
    "from DER and the syntax, when there are any; the signature value; SHA-1\n"
    "and SHA-256 fingerprints of the certificate's DER. Texts are\n"
    "UTF-8. A certificate that does not decode is shown with its code, what\n"
    "the code means, the reason (truncated, unexpected-tag, ...) with what went\n"
    "wrong, the component path and the byte offset of the failure.\n"
    "\n"
    "The other objects are shown in the same forms, their kind first: a\n"
    "PKCS #10 request (subject, key, attributes, the extensions it asks for,\n"
    "and whether its signature verifies with its own key), a precertificate\n"
    "(a certificate with the poison extension), each certificate of a PKCS #7\n"
    "bundle (.p7b, .p7c), each certificate of a log's get-entries response\n"
    "with its entry's index, type and timestamp.\n"
    "\n"
    "Options:\n"
    "  --json      one JSON object per object, one per line, as the\n"
    "              JSON Schema describes (velt --help names its file): file,\n"
    "              index, status (\"parsed\" or \"rejected\"), kind, error (when\n"
    "              rejected), then every decoded member and the fingerprints\n"
    "  -h, --help  show this help\n";

// Two things differ from the info text on purpose of the view described, so keep them apart when
// editing. Dates here are local calendar dates while info gives UTC: a validity ending at 23:30
// UTC on 1 May falls on 2 May for a reader one hour ahead. Identifiers here use dashes, while the
// --eku option of verify takes a dotted one, so a value copied from this output does not fit there
// unchanged. --ext replaces the normal view, it does not add to it.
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

// The prefixes quoted here (DNS:, IP:, email:, URI:, DirName:, othername:) are the literals
// generalNameText writes, so a change to one of them there has to be made here too. An unknown
// extension and a known one that fails to decode are kept apart: the first is plain hexadecimal
// and no failure, the second brings exit status 1 even though the certificate around it could be
// read.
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

// The one command text without --json, in step with the tool's help, which leaves dump out of its
// list of commands that print JSON. Its option list therefore holds the help option alone.
constexpr const char kDumpHelp[] =
    "Usage: velt dump FILE...\n"
    "\n"
    "Prints the whole decoded certificate as the library renders it: one line\n"
    "per component with its name, nested components indented.\n"
    "\n"
    "Options:\n"
    "  -h, --help  show this help\n";

// The text separates three outcomes that are counted differently: an object that does not decode
// is rejected, a file of another sort is passed over, and a file or folder that cannot be read
// gives exit status 2. With --json the summary goes to standard error, so standard output holds
// nothing but one object per certificate and can be piped on line by line. The option list gives
// both spellings of -v and -j, though the usage line shows only one of each.
constexpr const char kScanHelp[] =
    "Usage: velt scan [--json] [--verbose] [--unique] [-j N] [--progress|--no-progress] PATH...\n"
    "\n"
    "Parses every object in the files and folders given (certificates,\n"
    "precertificates, requests, the entries of PKCS #7 bundles and of a log's\n"
    "get-entries response; folders recursively: files that start like DER or\n"
    "hold a block of those; keys, CRLs, other PEM blocks, other files, FIFOs\n"
    "and sockets are passed over and counted by reason) on all cores, in walk\n"
    "order, then\n"
    "prints a summary: certificates parsed and rejected, the rejections\n"
    "grouped by reason (code, reason word and component path) with a count\n"
    "and an example file each, certificates per second. A certificate is\n"
    "rejected only when it does not decode. Files and folders that cannot be\n"
    "read are reported on standard error and counted (exit status 2).\n"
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
    "                  not a terminal\n"
    "  --no-progress   never show the progress bar\n"
    "  -h, --help      show this help\n";

// Two usage lines, because --list prints the lints themselves and takes no PATH; the second is
// indented to stand under the first instead of repeating "Usage:". The threshold works on the
// order notice, warn, error: an object whose worst result is warn leaves the status at 0 by
// default and makes it 1 with --fail-on warn or notice. A fatal result or a rejected certificate
// gives 1 whatever the threshold, and NA and NE are answers that never count against an object.
constexpr const char kLintHelp[] =
    "Usage: velt lint [--json] [-j N] [--include NAMES] [--exclude NAMES] [--source FAMILIES] [--fail-on LEVEL] PATH...\n"
    "       velt lint --list [--json]\n"
    "\n"
    "Judges every certificate, revocation list and OCSP response in the files\n"
    "and folders given (read as scan reads them, on all cores) by named lints\n"
    "of its kind: RFC 5280 and the RFCs it cites (family rfc), the CA/Browser\n"
    "Forum Baseline Requirements (cabf_br) and the community's checks\n"
    "(community). Each lint answers pass, NA (does not apply), NE (not in\n"
    "force at the certificate's notBefore, the list's thisUpdate, the\n"
    "response's producedAt), notice, warn, error or fatal (what it reads did\n"
    "not decode). The text output lists, for each object, what is\n"
    "not pass, NA or NE, by severity, with the requirement's citation; then a\n"
    "summary counts the results of each lint.\n"
    "\n"
    "Options:\n"
    "  --json             one JSON object per object on standard output, one\n"
    "                     per line: file, index, status, kind and lints (every\n"
    "                     lint of its kind chosen, by name: result, details, path,\n"
    "                     offset); the summary is one JSON object, the last\n"
    "                     line on standard error\n"
    "  --include NAMES    only these lints (comma-separated; may repeat)\n"
    "  --exclude NAMES    not these lints (comma-separated; may repeat)\n"
    "  --source FAMILIES  only the lints of these families: rfc, cabf_br,\n"
    "                     community (comma-separated; may repeat)\n"
    "  --fail-on LEVEL    error (default), warn or notice: the least severity\n"
    "                     that makes the exit status 1\n"
    "  --list             print the lints of every kind (name, kind, family,\n"
    "                     source, citation, dates, description), one JSON\n"
    "                     object each with --json\n"
    "  -j, --jobs N       worker threads (default: one per core)\n"
    "  -h, --help         show this help\n"
    "\n"
    "Exit status: 0 when no result reaches --fail-on, 1 when one does or a\n"
    "certificate was rejected or a result is fatal, 2 for usage errors and\n"
    "unreadable inputs.\n";

// Two modes share this text: a certificate checked against --roots, and, with --issuer, an OCSP
// response checked against its CA. The last argument and the JSON members differ between them, so
// each shape is described beside the option it belongs to. --max-depth counts only what lies
// between CERT and the root: 0 allows a leaf issued directly by a root, 1 allows one intermediate.
// Each \" takes two columns in the source but prints as one, so lines with JSON look too long here
// while their output is aligned.
constexpr const char kVerifyHelp[] =
    "Usage: velt verify [--json] --roots FILE|FOLDER|system [--untrusted FILE]... [--name NAME] [--at TIME] [--purpose PURPOSE] [--eku EKU]... [--key-usage USAGE]... [--max-depth N] [--crl FILE]... CERT\n"
    "       velt verify [--json] --issuer FILE... RESPONSE\n"
    "\n"
    "Builds every candidate path from CERT (its first certificate) through the\n"
    "untrusted certificates to a root, and validates each: signatures in the\n"
    "Baseline Requirements' algorithms, each certificate against the web PKI's\n"
    "profile of its place (keys, serial numbers, times, the extensions a leaf\n"
    "and an issuer must carry), validity at TIME, basic constraints and path\n"
    "length, keyCertSign on issuers, unknown critical extensions, extended key\n"
    "usage (the leaf's and the issuers'), the leaf's key usage, name\n"
    "constraints (DNS, IP, email, URI, directory names), certificate policies\n"
    "(the policy tree from anyPolicy), the name (subjectAltName only, RFC 6125\n"
    "and RFC 9525), and with --crl revocation against the complete lists given.\n"
    "\n"
    "Options:\n"
    "  --json             {\"valid\": true, \"chain\": [...]} or {\"valid\": false,\n"
    "                     \"reasons\": [...]}, one reason per candidate path\n"
    "  --roots WHERE      the trusted roots: a file of certificates, a folder of\n"
    "                     such files, or system (the store libcrypto uses)\n"
    "  --untrusted FILE   intermediates to build paths with (may repeat; CERT's\n"
    "                     own further certificates are intermediates too)\n"
    "  --name NAME        the DNS name or IP address the leaf must be valid for\n"
    "  --at TIME          RFC 3339 time (2024-05-01T00:00:00Z; default now)\n"
    "  --purpose PURPOSE  server (default), client or any\n"
    "  --eku EKU          serverAuth, clientAuth, codeSigning, emailProtection,\n"
    "                     timeStamping, OCSPSigning or a dotted identifier the\n"
    "                     leaf must allow (may repeat)\n"
    "  --key-usage USAGE  an RFC 5280 key usage (digitalSignature, ...) the leaf\n"
    "                     must allow (may repeat)\n"
    "  --max-depth N      intermediates allowed between CERT and the root\n"
    "  --crl FILE         revocation lists (DER or PEM, may repeat): a path whose\n"
    "                     certificate a list of its issuer names is not valid;\n"
    "                     a list must verify with the issuer's key and be current\n"
    "                     at TIME. Delta and indirect lists are not applied, and\n"
    "                     a certificate without a list of its issuer is not checked\n"
    "  --issuer FILE      verify the OCSP response RESPONSE instead: its\n"
    "                     signature by the CA in FILE, or by a responder with\n"
    "                     OCSPSigning the CA issued (in FILE or in the\n"
    "                     response); may repeat. --json gives {\"valid\",\n"
    "                     \"signer\", \"delegated\"} or {\"valid\": false,\n"
    "                     \"code\", \"message\"}\n"
    "  -h, --help         show this help\n"
    "\n"
    "Exit status: 0 when a path validates, 1 when none does, 2 for usage\n"
    "errors and unreadable inputs.\n";

// Takes a single FILE, unlike most commands, since the order is worked out within one bundle. A
// leaf, its intermediate and a self-signed root give status 0; the same bundle without the root
// stops at a gap and gives 1. Status 0 says only that the names link up to a self-signed
// certificate, not that the chain is trusted, which is why the text points to velt verify.
constexpr const char kChainHelp[] =
    "Usage: velt chain [--json] FILE\n"
    "\n"
    "Orders the certificates of a bundle from the leaf (the one that issued\n"
    "none of the others) to the root, each linked to its issuer by name, and\n"
    "shows where the chain stops: at a self-signed certificate, or at a gap\n"
    "(an issuer not in the bundle). Signatures are not checked; velt verify\n"
    "does that.\n"
    "\n"
    "Options:\n"
    "  --json             {\"complete\", \"chain\": [{\"sha256\", \"subject\",\n"
    "                     \"issuer\", \"selfSigned\"}], \"unused\": [...]}\n"
    "  -h, --help         show this help\n"
    "\n"
    "Exit status: 0 when the chain reaches a self-signed certificate, 1 when\n"
    "it does not, 2 for usage errors and unreadable inputs.\n";

}  // namespace

// Picks the text for the command and fills in where the JSON Schema lies. The caller supplies
// schemaPath, and it goes in exactly as given, so an empty one would leave a line of two spaces.
// The result is a new string; the constants stay as they are, with the mark still in them.
std::string helpText(Command command, const std::string& schemaPath) {
  // Starting from the tool's help means a command without a case below still gets a usable text
  // instead of a null pointer, which could not be turned into a string.
  const char* text = kToolHelp;
  switch (command) {
    case Command::kInfo: text = kInfoHelp; break;
    case Command::kRecord: text = kRecordHelp; break;
    case Command::kExt: text = kExtHelp; break;
    case Command::kDump: text = kDumpHelp; break;
    case Command::kScan: text = kScanHelp; break;
    case Command::kLint: text = kLintHelp; break;
    case Command::kVerify: text = kVerifyHelp; break;
    case Command::kChain: text = kChainHelp; break;
    // Listed although it changes nothing, so the switch names this value openly and needs no
    // default, which would keep compilers from warning about a Command value left out.
    case Command::kNone: break;
  }
  std::string help = text;
  static constexpr char kSchemaMark[] = "@SCHEMA@";
  // The search runs on every text, not just the tool's own, so the mark can be moved or added to a
  // command's help without touching this function; a text without it is returned unchanged. Only
  // the first mark is replaced, so a text may hold one at most.
  const size_t at = help.find(kSchemaMark);
  // sizeof counts the closing null, hence the minus one: the array has 9 bytes and the mark 8
  // characters. The two spaces indent the path, so /opt/velt.json appears as "  /opt/velt.json" on
  // its own line, and the \n after the mark is kept.
  if (at != std::string::npos) help.replace(at, sizeof kSchemaMark - 1, "  " + schemaPath);
  return help;
}

}  // namespace velt_tool
