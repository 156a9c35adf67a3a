/*
 * Draws a one-line bar on standard error and lets other messages clear it first. While a
 * ProgressBar exists, eraseLine is registered through setLineEraser, and printError calls it
 * before writing its own text. Drawing and erasing both happen under stderrMutex, so they do not
 * mix with messages from other threads.
 */
#include "velt/progress.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "velt/messages.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace velt_tool {
namespace {

constexpr int kBarWidth = 30;

// Called with stderrMutex held.
void eraseLine() { std::fputs("\r\033[K", stderr); }

}  // namespace

bool stderrIsTerminal() {
#if defined(_WIN32)
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

ProgressBar::ProgressBar(size_t totalFiles) : total_(totalFiles) { setLineEraser(eraseLine); }

ProgressBar::~ProgressBar() {
  // Must come before the lock below: setLineEraser takes stderrMutex itself, and locking a
  // std::mutex twice on one thread is undefined.
  setLineEraser(nullptr);
  std::lock_guard<std::mutex> lock(stderrMutex());
  eraseLine();
  std::fflush(stderr);
}

void ProgressBar::draw(size_t filesDone, size_t certificates, double seconds) {
  // With 50 of 200 files done, 50 * 30 / 200 gives 7 marks. No files at all gives a full bar and
  // avoids a division by zero. filesDone must not exceed total_, or the subtraction below would
  // wrap.
  const size_t filled = total_ ? filesDone * kBarWidth / total_ : kBarWidth;
  std::string line = "\r[";
  line.append(filled, '#');
  line.append(kBarWidth - filled, '.');
  const double rate = seconds > 0 ? static_cast<double>(certificates) / seconds : 0.0;
  char rateText[32];
  std::snprintf(rateText, sizeof rateText, "%.0f", rate);
  line += "] " + std::to_string(filesDone) + "/" + std::to_string(total_) + " files, " +
          std::to_string(certificates) + " certificates, " + rateText + "/s";
  std::lock_guard<std::mutex> lock(stderrMutex());
  std::fputs(line.c_str(), stderr);
  std::fputs("\033[K", stderr);
  std::fflush(stderr);
}

}  // namespace velt_tool
