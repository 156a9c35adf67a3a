/*
 * Splits a help text into paragraphs at blank lines and sorts them into a usage line, two-column
 * lists and plain text. readHelp drives the split and addParagraph files the results; optionsOf
 * and commandsOf then look up a list by its exact heading in a document that readHelp has filled.
 * No state outlives a call, and a paragraph that fails the list test is kept as ordinary text
 * instead of being reported.
 */
#include "manual/help_document.h"

#include <sstream>

namespace velt_manual {
namespace {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string trimmed(const std::string& s) {
  const size_t begin = s.find_first_not_of(' ');
  if (begin == std::string::npos) return std::string();
  return s.substr(begin, s.find_last_not_of(' ') - begin + 1);
}

void appendWords(std::string& to, const std::string& words) {
  const std::string w = trimmed(words);
  if (w.empty()) return;
  if (!to.empty()) to += ' ';
  to += w;
}

// A list's lines: a heading ending in a colon, then entries indented by two
// spaces whose term is set off from its description by two spaces or more;
// deeper lines continue the description.
bool isList(const std::vector<std::string>& lines) {
  if (lines.size() < 2 || lines[0].empty() || lines[0][0] == ' ' || lines[0].back() != ':')
    return false;
  for (size_t i = 1; i < lines.size(); ++i)
    if (lines[i].compare(0, 2, "  ") != 0) return false;
  // The first entry has to start at exactly the third column. This also guarantees that listBlock
  // opens an entry before it meets a continuation line.
  return lines[1].size() > 2 && lines[1][2] != ' ';
}

HelpBlock listBlock(const std::vector<std::string>& lines) {
  HelpBlock block;
  block.list = true;
  block.text = lines[0].substr(0, lines[0].size() - 1);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.size() > 2 && line[2] != ' ') {
      ListEntry entry;
      // The search starts after the indentation, which is itself two spaces. In "  -j, --jobs N
      // Run N jobs" the gap is at 14, so the term is the 12 characters "-j, --jobs N". With no gap
      // the whole line is the term and the description comes from the deeper lines.
      const size_t gap = line.find("  ", 2);
      entry.term = line.substr(2, gap == std::string::npos ? std::string::npos : gap - 2);
      if (gap != std::string::npos) appendWords(entry.description, line.substr(gap));
      block.entries.push_back(entry);
    } else if (!block.entries.empty()) {
      appendWords(block.entries.back().description, line);
    }
  }
  return block;
}

void addParagraph(HelpDocument& document, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  static const std::string kUsage = "Usage: ";
  if (lines[0].compare(0, kUsage.size(), kUsage) == 0) {
    // Just the first line of the paragraph is kept, and a later usage paragraph would replace this
    // one.
    document.usage = lines[0].substr(kUsage.size());
    return;
  }
  if (isList(lines)) {
    document.blocks.push_back(listBlock(lines));
    return;
  }
  HelpBlock block;
  for (const std::string& line : lines) appendWords(block.text, line);
  document.blocks.push_back(block);
}

const HelpBlock* listNamed(const HelpDocument& document, const std::string& heading) {
  for (const HelpBlock& block : document.blocks)
    if (block.list && block.text == heading) return &block;
  return nullptr;
}

}  // namespace

HelpDocument readHelp(const std::string& text) {
  HelpDocument document;
  std::vector<std::string> paragraph;
  for (const std::string& line : splitLines(text)) {
    if (trimmed(line).empty()) {
      addParagraph(document, paragraph);
      paragraph.clear();
    } else {
      paragraph.push_back(line);
    }
  }
  // The last paragraph may have no blank line after it; if it had one, the vector is empty here
  // and the call does nothing.
  addParagraph(document, paragraph);
  return document;
}

std::vector<OptionEntry> optionsOf(const HelpDocument& document) {
  std::vector<OptionEntry> options;
  const HelpBlock* list = listNamed(document, "Options");
  if (!list) return options;
  for (const ListEntry& entry : list->entries) {
    OptionEntry option;
    option.description = entry.description;
    std::string rest = entry.term;
    // For "-j, --jobs N" the first pass adds "-j" and leaves "--jobs N"; the second finds no
    // comma, adds "--jobs" and sets the argument to "N". When several names carry an argument, the
    // last one is kept.
    for (;;) {
      const size_t comma = rest.find(", ");
      const std::string item = rest.substr(0, comma);
      const size_t space = item.find(' ');
      option.names.push_back(item.substr(0, space));
      if (space != std::string::npos) option.argument = item.substr(space + 1);
      if (comma == std::string::npos) break;
      rest = rest.substr(comma + 2);
    }
    options.push_back(option);
  }
  return options;
}

std::vector<ListEntry> commandsOf(const HelpDocument& document) {
  const HelpBlock* list = listNamed(document, "Commands");
  return list ? list->entries : std::vector<ListEntry>();
}

std::vector<velt_tool::Command> allCommands() {
  using velt_tool::Command;
  return {Command::kInfo, Command::kExt, Command::kRecord, Command::kDump, Command::kScan, Command::kLint};
}

}  // namespace velt_manual
