// The command line: a command, its options and its inputs.
#pragma once

#include <string>
#include <vector>

namespace velt_tool {

enum class Command { kNone, kInfo, kRecord, kExt, kDump, kScan };
enum class ProgressMode { kAuto, kOn, kOff };

struct Options {
  Command command = Command::kNone;
  bool help = false;
  bool version = false;
  bool json = false;
  bool verbose = false;
  bool extensions = false;  // record: the extension handle's view  // scan: report each rejected certificate
  unsigned jobs = 0;  // scan: worker threads, 0 for one per core
  bool unique = false;  // scan: each distinct certificate read once
  ProgressMode progress = ProgressMode::kAuto;
  std::vector<std::string> inputs;
};

// Parses argv. False with a message in error for a usage error; help and
// version requests parse successfully and are left to the caller.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);

// The help text of a command (Command::kNone: the tool's own).
const char* helpText(Command command);

const char* commandName(Command command);

}  // namespace velt_tool
