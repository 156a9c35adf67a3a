#include "velt/options.h"

#include <cstdlib>
#include <cstring>

namespace velt_tool {
namespace {

Command commandFromName(const std::string& name) {
  if (name == "info") return Command::kInfo;
  if (name == "record") return Command::kRecord;
  if (name == "ext") return Command::kExt;
  if (name == "dump") return Command::kDump;
  if (name == "scan") return Command::kScan;
  return Command::kNone;
}

bool parseJobs(const std::string& text, unsigned& jobs) {
  if (text.empty() || text.size() > 4) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const long n = std::strtol(text.c_str(), nullptr, 10);
  if (n < 1 || n > 1024) return false;
  jobs = static_cast<unsigned>(n);
  return true;
}

}  // namespace

const char* commandName(Command command) {
  switch (command) {
    case Command::kInfo: return "info";
    case Command::kRecord: return "record";
    case Command::kExt: return "ext";
    case Command::kDump: return "dump";
    case Command::kScan: return "scan";
    case Command::kNone: break;
  }
  return "";
}

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
  if (argc < 2) {
    error = "no command given";
    return false;
  }
  const std::string first = argv[1];
  if (first == "-h" || first == "--help" || first == "help") {
    options.help = true;
    // "velt help info" is the same as "velt info --help".
    if (first == "help" && argc > 2) options.command = commandFromName(argv[2]);
    return true;
  }
  if (first == "-V" || first == "--version") {
    options.version = true;
    return true;
  }
  options.command = commandFromName(first);
  if (options.command == Command::kNone) {
    error = (first.size() > 1 && first[0] == '-') ? "unknown option '" + first + "'"
                                                  : "unknown command '" + first + "'";
    return false;
  }

  const bool takesJson = options.command != Command::kDump;
  const bool isScan = options.command == Command::kScan;
  bool optionsEnded = false;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      options.inputs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "-h" || arg == "--help") {
      options.help = true;
    } else if (arg == "--json" && takesJson) {
      options.json = true;
    } else if (isScan && (arg == "-j" || arg == "--jobs")) {
      if (i + 1 >= argc || !parseJobs(argv[i + 1], options.jobs)) {
        error = "'" + arg + "' needs a number of threads from 1 to 1024";
        return false;
      }
      ++i;
    } else if (isScan && arg.rfind("--jobs=", 0) == 0) {
      if (!parseJobs(arg.substr(7), options.jobs)) {
        error = "'--jobs' needs a number of threads from 1 to 1024";
        return false;
      }
    } else if (isScan && arg.size() > 2 && arg.rfind("-j", 0) == 0) {
      if (!parseJobs(arg.substr(2), options.jobs)) {
        error = "'-j' needs a number of threads from 1 to 1024";
        return false;
      }
    } else if (options.command == Command::kRecord && arg == "--ext") {
      options.extensions = true;
    } else if (isScan && (arg == "-v" || arg == "--verbose")) {
      options.verbose = true;
    } else if (isScan && arg == "--unique") {
      options.unique = true;
    } else if (isScan && arg == "--progress") {
      options.progress = ProgressMode::kOn;
    } else if (isScan && arg == "--no-progress") {
      options.progress = ProgressMode::kOff;
    } else {
      error = "unknown option '" + arg + "' for '" + commandName(options.command) + "'";
      return false;
    }
  }
  if (!options.help && options.inputs.empty()) {
    error = std::string("'") + commandName(options.command) + "' needs at least one input";
    return false;
  }
  return true;
}

}  // namespace velt_tool
