#include "velt/messages.h"

#include <cstdio>

#include "velt/text_convert.h"
#include "velt/text_layout.h"

namespace velt_tool {
namespace {

void (*gEraser)() = nullptr;

}  // namespace

std::mutex& stderrMutex() {
  static std::mutex mutex;
  return mutex;
}

void setLineEraser(void (*eraser)()) {
  std::lock_guard<std::mutex> lock(stderrMutex());
  gEraser = eraser;
}

void printError(const std::string& where, const std::string& message) {
  std::lock_guard<std::mutex> lock(stderrMutex());
  // What stdout already holds comes first, so messages stand beside the
  // output of the certificate they concern.
  std::fflush(stdout);
  if (gEraser) gEraser();
  // Names and texts from the input or the file system are escaped: a
  // message can no more change the terminal's state than the output can.
  std::string line = "velt: ";
  if (!where.empty()) line += shown(where) + ": ";
  line += shown(message);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

std::string codeText(int32_t code, Stage stage) {
  return std::to_string(code) + " (" + codeMeaning(code, stage) + ")";
}

void writeOut(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void writeTerminalText(std::string_view libraryText) {
  // A slice ends just after a newline: no octet of a GB character is 0x0A,
  // so a character is never cut in two. A slice with no newline in reach
  // grows to the next one.
  constexpr size_t kSlice = size_t{1} << 16;
  while (!libraryText.empty()) {
    size_t end = libraryText.size();
    if (end > kSlice) {
      const size_t newline = libraryText.find('\n', kSlice);
      if (newline != std::string_view::npos) end = newline + 1;
    }
    writeOut(shown(terminalText(libraryText.substr(0, end)), true));
    libraryText.remove_prefix(end);
  }
}

}  // namespace velt_tool
