#include "manual/man_page.h"

#include "manual/help_document.h"

namespace velt_manual {
namespace {

using velt_tool::Command;

// Text for a roff text line: backslashes and hyphens escaped (a hyphen in
// an option is a minus sign to copy), and a leading dot or quote kept from
// being read as a request.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

std::string bold(const std::string& text) { return "\\fB" + escaped(text) + "\\fR"; }
std::string italic(const std::string& text) { return "\\fI" + escaped(text) + "\\fR"; }

// "-j, --jobs N": the names in bold, the argument in italics.
std::string optionTerm(const std::string& term) {
  std::string out;
  std::string rest = term;
  for (;;) {
    const size_t comma = rest.find(", ");
    const std::string item = rest.substr(0, comma);
    const size_t space = item.find(' ');
    out += bold(item.substr(0, space));
    if (space != std::string::npos) out += " " + italic(item.substr(space + 1));
    if (comma == std::string::npos) break;
    out += ", ";
    rest = rest.substr(comma + 2);
  }
  return out;
}

std::string blocks(const HelpDocument& document) {
  std::string out;
  for (const HelpBlock& block : document.blocks) {
    out += ".PP\n";
    if (!block.list) {
      out += escaped(block.text) + "\n";
      continue;
    }
    out += escaped(block.text) + ":\n";
    for (const ListEntry& entry : block.entries)
      out += ".TP\n" + optionTerm(entry.term) + "\n" + escaped(entry.description) + "\n";
  }
  return out;
}

// "velt COMMAND [OPTIONS] FILE...": the program (and command) in bold.
std::string synopsisLine(const std::string& usage, const std::string& command) {
  const std::string program = command.empty() ? "velt" : "velt " + command;
  std::string rest = usage.substr(usage.compare(0, program.size(), program) == 0 ? program.size() : 0);
  return bold(program) + escaped(rest) + "\n";
}

// The name line: the tool help's first sentence, as a phrase.
std::string summary(const HelpDocument& tool) {
  for (const HelpBlock& block : tool.blocks) {
    if (block.list) continue;
    std::string sentence = block.text.substr(0, block.text.find(". "));
    if (!sentence.empty() && sentence.back() == '.') sentence.pop_back();
    if (!sentence.empty() && sentence[0] >= 'A' && sentence[0] <= 'Z')
      sentence[0] = static_cast<char>(sentence[0] - 'A' + 'a');
    return sentence;
  }
  return "X.509 certificates";
}

}  // namespace

std::string manPage(const std::string& version, const std::string& schemaPath) {
  const HelpDocument tool = readHelp(velt_tool::helpText(Command::kNone, schemaPath));
  std::string out;
  out += ".\\\" Made from the help texts of velt " + version + " (tools/velt/help.cpp).\n";
  out += ".TH VELT 1 \"\" \"velt " + escaped(version) + "\" \"User Commands\"\n";
  out += ".SH NAME\nvelt \\- " + escaped(summary(tool)) + "\n";
  out += ".SH SYNOPSIS\n.nf\n" + synopsisLine(tool.usage, "");
  for (Command command : allCommands()) {
    const HelpDocument help = readHelp(velt_tool::helpText(command, schemaPath));
    out += synopsisLine(help.usage, velt_tool::commandName(command));
  }
  out += ".fi\n";
  out += ".SH DESCRIPTION\n" + blocks(tool);
  out += ".SH COMMANDS\n";
  for (Command command : allCommands()) {
    const HelpDocument help = readHelp(velt_tool::helpText(command, schemaPath));
    out += ".SS velt " + std::string(velt_tool::commandName(command)) + "\n";
    out += synopsisLine(help.usage, velt_tool::commandName(command));
    out += blocks(help);
  }
  out += ".SH FILES\n.TP\n" + italic(schemaPath) +
         "\nThe JSON Schema of the objects that \\fB\\-\\-json\\fR prints.\n";
  return out;
}

}  // namespace velt_manual
