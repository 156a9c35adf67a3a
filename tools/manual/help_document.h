// A help text of the tool read back into its parts: the usage line, the
// paragraphs and the two-column lists ("Commands:", "Options:"), so that the
// manual page and the shell completions say what the help says.
#pragma once

#include <string>
#include <vector>

#include "velt/options.h"

namespace velt_manual {

struct ListEntry {
  std::string term;         // "info", "-j, --jobs N"
  std::string description;  // its lines joined by single spaces
};

struct HelpBlock {
  bool list = false;
  std::string text;  // a paragraph's lines joined; a list's heading, without its colon
  std::vector<ListEntry> entries;
};

struct HelpDocument {
  std::string usage;  // after "Usage: "
  std::vector<HelpBlock> blocks;
};

// An option as an "Options:" list names it: "-j, --jobs N" gives the names
// -j and --jobs and the argument N.
struct OptionEntry {
  std::vector<std::string> names;
  std::string argument;
  std::string description;
};

HelpDocument readHelp(const std::string& text);

// The entries of the document's "Options:" list.
std::vector<OptionEntry> optionsOf(const HelpDocument& document);

// The entries of the tool help's "Commands:" list.
std::vector<ListEntry> commandsOf(const HelpDocument& document);

// The commands in the order the tool help lists them.
std::vector<velt_tool::Command> allCommands();

}  // namespace velt_manual
