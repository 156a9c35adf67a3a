/*
 * Turns the command line into an Options value, or into an error text for the caller to print. The
 * first argument settles the command, or asks for help or the version; the rest are then read in
 * order as inputs or options, with the command deciding which options exist. Options of lint and
 * verify that take a value go through helpers that may move the argument index past that value.
 * Checks that need the whole line, such as the number of inputs, come last.
 */
#include "velt/options.h"

#include <cstdlib>
#include <cstring>

namespace velt_tool {
namespace {

// Names match exactly, case included; anything else is kNone, which parseOptions turns into an
// error.
Command commandFromName(const std::string& name) {
  if (name == "info") return Command::kInfo;
  if (name == "record") return Command::kRecord;
  if (name == "ext") return Command::kExt;
  if (name == "dump") return Command::kDump;
  if (name == "scan") return Command::kScan;
  if (name == "lint") return Command::kLint;
  if (name == "verify") return Command::kVerify;
  if (name == "chain") return Command::kChain;
  return Command::kNone;
}

// Accepts plain digits from 1 to 1024 and leaves jobs untouched otherwise. The limit of four
// characters keeps strtol far from overflow, and the digit test refuses the signs and leading
// spaces strtol would accept. "0008" passes as 8; "2000" fails the range.
bool parseJobs(const std::string& text, unsigned& jobs) {
  if (text.empty() || text.size() > 4) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const long n = std::strtol(text.c_str(), nullptr, 10);
  if (n < 1 || n > 1024) return false;
  jobs = static_cast<unsigned>(n);
  return true;
}

// "a,b" appended to list as a and b.
bool appendNames(const std::string& text, std::vector<std::string>& list) {
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // An empty name is refused wherever it stands: "", "a,,b" and "a,". Names before it are
    // already in the list by then, so after false the list must not be used.
    if (name.empty()) return false;
    list.push_back(name);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// kOther lets the caller try its next name, while kMissing means the option was recognised but the
// line ended before its value.
enum class ValueForm { kOther, kMissing, kGiven };

// Whether argv[i] is the option name, as "NAME VALUE" (i moved past the
// value) or "NAME=VALUE", with value set; kMissing when the value is not
// there.
ValueForm valueOf(int argc, char** argv, int& i, const std::string& name, std::string& value) {
  const std::string arg = argv[i];
  if (arg == name) {
    if (i + 1 >= argc) return ValueForm::kMissing;
    // The next argument is taken as it is, even with a leading dash: "--name --json" gives the
    // value "--json".
    value = argv[++i];
    return ValueForm::kGiven;
  }
  // Searching backwards from position 0 tests only the start of the argument. The "=" is part of
  // the test, so an option that merely begins with the same letters does not match. "--roots="
  // counts as given, with an empty value.
  if (arg.rfind(name + "=", 0) != 0) return ValueForm::kOther;
  value = arg.substr(name.size() + 1);
  return ValueForm::kGiven;
}

// lint's options that take a value, as "--name VALUE" or "--name=VALUE":
// true when arg is one of them (i moved past its value), with error set
// when its value is missing or wrong.
bool parseLintOption(int argc, char** argv, int& i, Options& options, std::string& error) {
  static const char* const kNames[] = {"--include", "--exclude", "--source", "--fail-on"};
  for (const char* name : kNames) {
    const std::string n = name;
    std::string value;
    const ValueForm form = valueOf(argc, argv, i, n, value);
    if (form == ValueForm::kOther) continue;
    if (form == ValueForm::kMissing) {
      error = "'" + n + "' needs a value";
      // True even though the value is missing: the option was recognised, and parseOptions finds
      // the failure in error. False would have it go on and report an unknown option.
      return true;
    }
    if (n == "--fail-on") {
      if (value != "error" && value != "warn" && value != "notice")
        error = "'--fail-on' takes error, warn or notice";
      else
        options.failOn = value;
      return true;
    }
    // A repeated option adds to its list, so "--include a --include b" chooses the same as
    // "--include a,b".
    std::vector<std::string>& list = n == "--include"   ? options.lintInclude
                                     : n == "--exclude" ? options.lintExclude
                                                        : options.lintSources;
    if (!appendNames(value, list)) error = "'" + n + "' needs comma-separated names";
    return true;
  }
  return false;
}

// verify's options that take a value, as "--name VALUE" or "--name=VALUE";
// their values are checked when the command runs.
bool parseVerifyOption(int argc, char** argv, int& i, Options& options, std::string& error) {
  static const char* const kNames[] = {"--roots", "--untrusted", "--name",      "--at",
                                       "--purpose", "--eku",     "--key-usage", "--max-depth",
                                       "--crl",   "--issuer"};
  for (const char* name : kNames) {
    const std::string n = name;
    std::string value;
    const ValueForm form = valueOf(argc, argv, i, n, value);
    if (form == ValueForm::kOther) continue;
    if (form == ValueForm::kMissing) {
      error = "'" + n + "' needs a value";
      return true;
    }
    // The single-valued options keep the last value given; those with push_back collect every one.
    // The final else stands for --crl, the one name of kNames without its own test, so a name
    // added to that table needs a branch before it.
    if (n == "--roots") options.roots = value;
    else if (n == "--untrusted") options.untrusted.push_back(value);
    else if (n == "--name") options.name = value;
    else if (n == "--at") options.at = value;
    else if (n == "--purpose") options.purpose = value;
    else if (n == "--eku") options.ekus.push_back(value);
    else if (n == "--key-usage") options.keyUsages.push_back(value);
    else if (n == "--max-depth") options.maxDepth = value;
    else if (n == "--issuer") options.issuers.push_back(value);
    else options.crls.push_back(value);
    return true;
  }
  return false;
}

}  // namespace

const char* commandName(Command command) {
  switch (command) {
    case Command::kInfo: return "info";
    case Command::kRecord: return "record";
    case Command::kExt: return "ext";
    case Command::kDump: return "dump";
    case Command::kScan: return "scan";
    case Command::kLint: return "lint";
    case Command::kVerify: return "verify";
    case Command::kChain: return "chain";
    case Command::kNone: break;
  }
  return "";
}

// Expects error to be empty on entry, since the loop below tells a good value from a bad one by
// it. The command is stored before its options are read, so that after a failure main can point to
// that command's help.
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
    // A lone "-" is reported as a command, since one character is too short to be an option.
    error = (first.size() > 1 && first[0] == '-') ? "unknown option '" + first + "'"
                                                  : "unknown command '" + first + "'";
    return false;
  }

  // dump has no JSON form, so there --json falls through to the unknown option error.
  const bool takesJson = options.command != Command::kDump;
  const bool isScan = options.command == Command::kScan;
  const bool isLint = options.command == Command::kLint;
  const bool walks = isScan || isLint;
  bool optionsEnded = false;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // "-" is an input, and an empty argument is caught before its first character is looked at.
    // After "--" everything is an input: "velt info -- --json" reads a file named "--json".
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      options.inputs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "-h" || arg == "--help") {
      // Reading goes on after help, so a later unknown option is still an error; only the checks
      // after the loop are waived.
      options.help = true;
    } else if (arg == "--json" && takesJson) {
      options.json = true;
    } else if (isLint && arg == "--list") {
      options.listLints = true;
    } else if (isLint && parseLintOption(argc, argv, i, options, error)) {
      if (!error.empty()) return false;
    } else if (options.command == Command::kVerify &&
               parseVerifyOption(argc, argv, i, options, error)) {
      if (!error.empty()) return false;
    } else if (walks && (arg == "-j" || arg == "--jobs")) {
      // The bound is tested first, so argv is not read past its last argument. The value is
      // skipped only once it has parsed.
      if (i + 1 >= argc || !parseJobs(argv[i + 1], options.jobs)) {
        error = "'" + arg + "' needs a number of threads from 1 to 1024";
        return false;
      }
      ++i;
    } else if (walks && arg.rfind("--jobs=", 0) == 0) {
      if (!parseJobs(arg.substr(7), options.jobs)) {
        error = "'--jobs' needs a number of threads from 1 to 1024";
        return false;
      }
    } else if (walks && arg.size() > 2 && arg.rfind("-j", 0) == 0) {
      // The attached form, "-j8". The bare "-j" was taken above, and "-j=8" fails because "=" is
      // not a digit.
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
      error = "unknown option '" + arg + "'";
      return false;
    }
  }
  const bool oneInput = options.command == Command::kVerify || options.command == Command::kChain;
  if (!options.help && oneInput && options.inputs.size() > 1) {
    error = "takes one file";
    return false;
  }
  // Either --roots or --issuer is enough for verify to go ahead.
  if (!options.help && options.command == Command::kVerify && options.roots.empty() &&
      options.issuers.empty()) {
    error = "needs --roots FILE, FOLDER or system";
    return false;
  }
  // Listing the lints reads no input, so it needs none.
  if (!options.help && !options.listLints && options.inputs.empty()) {
    error = walks ? "needs at least one file or folder"
                                              : "needs at least one input (a file, or - for standard input)";
    return false;
  }
  return true;
}

}  // namespace velt_tool
