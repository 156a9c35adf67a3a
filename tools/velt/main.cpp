// velt: the command-line face of the velt library.
#include <cstdio>
#include <new>
#include <string>

#include "velt/codes.h"
#include "velt/commands.h"
#include "velt/installed_files.h"
#include "velt/messages.h"
#include "velt/options.h"

#ifndef VELT_TOOL_VERSION
#define VELT_TOOL_VERSION "unknown"
#endif

namespace {

// "velt info: unknown option '--jsn'; see 'velt info --help'": a mistake
// made within a command points to that command's help.
void printUsageError(velt_tool::Command command, const std::string& error) {
  using namespace velt_tool;
  // Without a recognised command there is no command help to point to, so the general help is
  // named instead.
  if (command == Command::kNone) {
    printError("", error);
    std::fputs("Try 'velt --help' for more information.\n", stderr);
    return;
  }
  const std::string name = std::string("velt ") + commandName(command);
  std::string line = name + ": " + error + "; see '" + name + " --help'\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace

// Parsing comes first, then version and help, and only then the command. Because help is answered
// before the dispatch, 'velt verify --help' prints its text even in a build that cannot run
// verify.
int main(int argc, char** argv) {
  using namespace velt_tool;
  Options options;
  std::string error;
  if (!parseOptions(argc, argv, options, error)) {
    printUsageError(options.command, error);
    return kExitUsageOrIo;
  }
  if (options.version) {
    std::printf("velt %s\n", VELT_TOOL_VERSION);
    return kExitOk;
  }
  if (options.help) {
    std::fputs(helpText(options.command, schemaPath()).c_str(), stdout);
    return kExitOk;
  }
  // Running out of memory inside a command ends in a message and an exit status rather than in
  // std::terminate.
  try {
    switch (options.command) {
      case Command::kInfo: return runInfo(options);
      case Command::kRecord:
        // The --ext option switches record to a different routine; it is not passed on as a detail
        // of the usual one.
        return options.extensions ? runRecordExtensions(options) : runRecord(options);
      case Command::kExt: return runExt(options);
      case Command::kDump: return runDump(options);
      case Command::kScan: return runScan(options);
      case Command::kLint: return runLint(options);
#ifdef VELT_TOOL_VERIFY
      case Command::kVerify: return runVerify(options);
      case Command::kChain: return runChain(options);
#else
      case Command::kVerify:
      case Command::kChain:
        // The option parser knows these two names in every build, so the user learns why the
        // command cannot run instead of reading that it is unknown.
        printError("", std::string(commandName(options.command)) +
                           " is not part of this build (it needs libcrypto)");
        return kExitUsageOrIo;
#endif
      // Not reached after a successful parse: parseOptions lets kNone through only with version or
      // help set, and both have returned above.
      case Command::kNone: break;
    }
  } catch (const std::bad_alloc&) {
    printError("", "memory exhausted");
    return kExitUsageOrIo;
  }
  return kExitUsageOrIo;
}
