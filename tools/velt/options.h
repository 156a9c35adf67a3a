// The command line: a command, its options and its inputs.
#pragma once

#include <string>
#include <vector>

namespace velt_tool {

enum class Command { kNone, kInfo, kRecord, kExt, kDump, kScan, kLint, kVerify, kChain };
enum class ProgressMode { kAuto, kOn, kOff };

struct Options {
  Command command = Command::kNone;
  bool help = false;
  bool version = false;
  bool json = false;
  bool verbose = false;     // scan: report each rejected certificate
  bool extensions = false;  // record: the extension handle's view
  unsigned jobs = 0;  // scan: worker threads, 0 for one per core
  bool unique = false;  // scan: each distinct certificate read once
  ProgressMode progress = ProgressMode::kAuto;
  // lint: the lints chosen by name and family (comma-separated lists, the
  // options repeated), the least severity that fails the run, --list.
  std::vector<std::string> lintInclude;
  std::vector<std::string> lintExclude;
  std::vector<std::string> lintSources;
  std::string failOn = "error";
  bool listLints = false;
  // verify: the anchors (a file, a folder or "system"), the untrusted
  // certificates, and the checks asked for, as given (verify.cpp reads
  // them).
  std::string roots;
  std::vector<std::string> untrusted;
  std::string name;
  std::string at;
  std::string purpose = "server";
  std::vector<std::string> ekus;
  std::vector<std::string> keyUsages;
  std::string maxDepth;
  // verify --issuer: the CA or responder certificates an OCSP response is
  // verified with, in place of a path.
  std::vector<std::string> issuers;
  std::vector<std::string> crls;  // verify --crl: files of revocation lists
  std::vector<std::string> inputs;
};

// Parses argv. False with a message in error for a usage error (with
// options.command set when the command was known, so that the message can
// point to that command's help); help and version requests parse
// successfully and are left to the caller.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);

// The help text of a command (Command::kNone: the tool's own), naming the
// JSON Schema at schemaPath.
std::string helpText(Command command, const std::string& schemaPath);

const char* commandName(Command command);

}  // namespace velt_tool
