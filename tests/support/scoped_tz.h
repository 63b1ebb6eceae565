#pragma once
// Sets the local time zone (TZ) for the life of the object and makes the C library read it.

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

}  // namespace qc::test
