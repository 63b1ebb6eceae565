#include "workspace/snooze_presets.h"

namespace qc {

std::string SnoozePreset::menu_text() const { return std::string(label) + " (" + hint + ")"; }

std::vector<SnoozePreset> snooze_presets(clock::WallTime now, bool twelve) {
  using std::chrono::hours;
  std::vector<SnoozePreset> out;
  auto add = [&](std::string_view label, clock::WallTime at) {
    out.push_back({label, at, clock::format_time(at, twelve)});
  };
  add("In 1 hour", now + hours(1));
  add("In 3 hours", now + hours(3));
  const auto evening = clock::local_time_at(now, 0, 18);
  if (evening - now > hours(1)) add("This evening", evening);
  const auto tomorrow = clock::local_time_at(now, 1, 9);
  add("Tomorrow", tomorrow);
  int days = (8 - clock::local_weekday(now)) % 7;
  if (days == 0) days = 7;
  const auto next = clock::local_time_at(now, days, 9);
  if (next != tomorrow) {
    out.push_back({"Next week", next, clock::weekday_abbreviation(next) + " " + clock::format_time(next, twelve)});
  }
  return out;
}

std::vector<SnoozePreset> snooze_presets() {
  return snooze_presets(std::chrono::system_clock::now(), clock::twelve_hour());
}

}  // namespace qc
