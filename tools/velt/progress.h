// The scan's progress bar: one line on standard error, redrawn in place and
// erased before any message and at the end.
#pragma once

#include <cstddef>

namespace velt_tool {

// True when standard error is a terminal.
bool stderrIsTerminal();

class ProgressBar {
 public:
  explicit ProgressBar(size_t totalFiles);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void draw(size_t filesDone, size_t certificates, double seconds);

 private:
  size_t total_;
};

}  // namespace velt_tool
