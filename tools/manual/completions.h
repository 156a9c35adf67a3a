// Shell completions of the commands and their options, made from the help
// texts.
#pragma once

#include <string>

namespace velt_manual {

// For bash-completion: share/bash-completion/completions/velt.
std::string bashCompletion();

// For zsh: share/zsh/site-functions/_velt.
std::string zshCompletion();

}  // namespace velt_manual
