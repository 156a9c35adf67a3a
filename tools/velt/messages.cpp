#include "velt/messages.h"

#include <cstdio>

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
  std::string line = "velt: ";
  if (!where.empty()) line += where + ": ";
  line += message;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

std::string codeText(int32_t code, Stage stage) {
  return std::to_string(code) + " (" + codeMeaning(code, stage) + ")";
}

void writeOut(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

}  // namespace velt_tool
