#include "manual/completions.h"

#include "manual/help_document.h"

namespace velt_manual {
namespace {

using velt_tool::Command;

HelpDocument helpOf(Command command) {
  // The schema's path does not enter a completion.
  return readHelp(velt_tool::helpText(command, std::string()));
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

std::vector<std::string> optionNames(const std::vector<OptionEntry>& options, bool withArgument) {
  std::vector<std::string> names;
  for (const OptionEntry& option : options)
    if (!withArgument || !option.argument.empty())
      names.insert(names.end(), option.names.begin(), option.names.end());
  return names;
}

std::vector<std::string> commandNames() {
  std::vector<std::string> names;
  for (Command command : allCommands()) names.push_back(velt_tool::commandName(command));
  return names;
}

// A description for zsh, inside single quotes: up to the first colon or
// semicolon (the rest is the help's detail), brackets (which end a spec's
// description) made angle brackets.
std::string zshDescription(const std::string& text) {
  std::string out;
  for (char c : text.substr(0, text.find_first_of(":;"))) {
    if (c == '[') c = '<';
    if (c == ']') c = '>';
    if (c == '\\') continue;
    if (c == '\'') {
      out += "'\\''";
      continue;
    }
    out += c;
  }
  return out;
}

// One _arguments spec per option: '(-j --jobs)'{-j+,--jobs=}'[worker threads]:N:'.
std::string zshSpec(const OptionEntry& option) {
  std::string names;
  for (const std::string& name : option.names) {
    std::string n = name;
    if (!option.argument.empty()) n += name.compare(0, 2, "--") == 0 ? "=" : "+";
    names += (names.empty() ? "" : ",") + n;
  }
  std::string spec;
  if (option.names.size() > 1) spec = "'(" + joined(option.names) + ")'{" + names + "}";
  else spec = names;
  spec += "'[" + zshDescription(option.description) + "]";
  if (!option.argument.empty()) spec += ":" + zshDescription(option.argument) + ":";
  return spec + "'";
}

}  // namespace

std::string bashCompletion() {
  std::string out;
  out += "# bash completion for velt, made from its help texts (tools/velt/help.cpp).\n";
  out += "_velt() {\n";
  out += "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} words\n";
  out += "  if [ \"$COMP_CWORD\" -eq 1 ]; then\n";
  out += "    COMPREPLY=($(compgen -W \"" + joined(commandNames()) + " help " +
         joined(optionNames(optionsOf(helpOf(Command::kNone)), false)) + "\" -- \"$cur\"))\n";
  out += "    return\n  fi\n";
  out += "  case ${COMP_WORDS[1]} in\n";
  for (Command command : allCommands()) {
    const std::vector<OptionEntry> options = optionsOf(helpOf(command));
    out += "    " + std::string(velt_tool::commandName(command)) + ")\n";
    const std::vector<std::string> takingArgument = optionNames(options, true);
    if (!takingArgument.empty()) {
      // An option's argument is the user's to type: nothing to offer.
      std::string alternatives;
      for (const std::string& name : takingArgument)
        alternatives += (alternatives.empty() ? "" : "|") + name;
      out += "      case $prev in " + alternatives + ") compopt +o default 2>/dev/null; return ;; esac\n";
    }
    out += "      words=\"" + joined(optionNames(options, false)) + "\" ;;\n";
  }
  out += "    help)\n";
  out += "      [ \"$COMP_CWORD\" -eq 2 ] && COMPREPLY=($(compgen -W \"" + joined(commandNames()) +
         "\" -- \"$cur\"))\n";
  out += "      return ;;\n";
  out += "    *) return ;;\n";
  out += "  esac\n";
  out += "  # Options after a dash; otherwise files and folders (complete -o default).\n";
  out += "  if [[ $cur == -* ]]; then\n";
  out += "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n";
  out += "  fi\n";
  out += "}\n";
  out += "complete -o default -F _velt velt\n";
  return out;
}

std::string zshCompletion() {
  const HelpDocument tool = helpOf(Command::kNone);
  std::string out;
  out += "#compdef velt\n";
  out += "# zsh completion for velt, made from its help texts (tools/velt/help.cpp).\n\n";
  out += "_velt() {\n";
  out += "  local -a commands\n";
  out += "  commands=(\n";
  for (const ListEntry& entry : commandsOf(tool))
    out += "    '" + entry.term + ":" + zshDescription(entry.description) + "'\n";
  out += "  )\n";
  out += "  if (( CURRENT == 2 )); then\n";
  out += "    _describe -t commands 'velt command' commands\n";
  out += "    compadd -- help";
  for (const std::string& name : optionNames(optionsOf(tool), false)) out += " " + name;
  out += "\n    return\n  fi\n";
  out += "  local command=$words[2]\n";
  out += "  shift words\n";
  out += "  (( CURRENT-- ))\n";
  out += "  case $command in\n";
  for (Command command : allCommands()) {
    const HelpDocument help = helpOf(command);
    const std::string input = command == Command::kScan || command == Command::kLint ? "file or folder" : "file";
    out += "    " + std::string(velt_tool::commandName(command)) + ")\n";
    out += "      _arguments -s";
    for (const OptionEntry& option : optionsOf(help)) out += " \\\n        " + zshSpec(option);
    out += " \\\n        '*:" + input + ":_files' ;;\n";
  }
  out += "    help) _describe -t commands 'velt command' commands ;;\n";
  out += "  esac\n";
  out += "}\n\n";
  out += "_velt \"$@\"\n";
  return out;
}

}  // namespace velt_manual
