#pragma once
// Sets the local time zone (TZ) for the life of the object and makes the C library read it.

#include <chrono>
#include <ctime>

#include "support/scoped_env.h"

namespace qc::test {

class ScopedTz {
 public:
  explicit ScopedTz(const char* tz) : env_("TZ", tz) { ::tzset(); }

 private:
  // Declared first, so destroyed last: reads TZ again once env_ has put the old value back.
  struct Retzset {
    ~Retzset() { ::tzset(); }
  } retzset_;
  ScopedEnv env_;
};

// An instant given by its UTC calendar date and time.
inline std::chrono::system_clock::time_point utc(int y, int mo, int d, int h, int mi = 0, int s = 0) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  return std::chrono::system_clock::time_point(std::chrono::seconds(timegm(&tm)));
}

// Central European rules: summer time from the last Sunday of March 02:00 to the last Sunday of
// October 03:00 (29 March and 25 October in 2026).
inline constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

}  // namespace qc::test
