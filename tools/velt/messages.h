// Messages on standard error, "velt: WHERE: WHAT", safe to call from several
// threads; and the text of a library code with its meaning.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "velt/codes.h"

namespace velt_tool {

// Held by every writer of standard error (messages, the progress bar).
std::mutex& stderrMutex();

// A function that clears the progress bar's line before a message is
// written; called with stderrMutex held. nullptr for none.
void setLineEraser(void (*eraser)());

void printError(const std::string& where, const std::string& message);

// "-4007 (the certificate cannot be decoded)".
std::string codeText(int32_t code, Stage stage);

// Writes text to standard output as it is.
void writeOut(const std::string& text);

// Writes a library text to standard output as terminalText shows it, its
// controls escaped as shown escapes them (its line breaks kept), a slice
// of lines at a time, so that converting a long text never holds more
// than a slice's worth of working room beside it.
void writeTerminalText(std::string_view libraryText);

}  // namespace velt_tool
