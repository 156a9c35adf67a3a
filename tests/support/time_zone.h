// Sets the process's time zone for the duration of a test and puts the
// former setting back afterwards. The tests that read local dates run in
// UTC+8 ("CST-8": eight hours ahead of UTC, no daylight saving time).
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace velt {
namespace test {

constexpr const char* kUtcPlus8 = "CST-8";

inline void setTimeZoneVariable(const char* value) {
#if defined(_WIN32)
  _putenv_s("TZ", value ? value : "");
  _tzset();
#else
  if (value)
    setenv("TZ", value, 1);
  else
    unsetenv("TZ");
  tzset();
#endif
}

// Puts the former TZ setting back on destruction: after setting zone, or
// after whatever the holder sets meanwhile (default constructor).
class ScopedTimeZone {
 public:
  ScopedTimeZone() {
    const char* former = std::getenv("TZ");
    hadFormer_ = former != nullptr;
    if (former) former_ = former;
  }
  explicit ScopedTimeZone(const char* zone) : ScopedTimeZone() { setTimeZoneVariable(zone); }
  ~ScopedTimeZone() { setTimeZoneVariable(hadFormer_ ? former_.c_str() : nullptr); }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  bool hadFormer_ = false;
  std::string former_;
};

}  // namespace test
}  // namespace velt
