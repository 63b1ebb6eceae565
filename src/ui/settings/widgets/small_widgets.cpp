#include "ui/settings/widgets/small_widgets.h"

#include <algorithm>

#include "clock/ages.h"
#include "settings/settings_engine.h"

namespace qc::ui {

RowPart stepper_part(QString id, std::int64_t value, std::int64_t step, std::int64_t minimum, std::int64_t maximum,
                     QString unit) {
  RowPart p;
  p.kind = RowPart::Kind::Stepper;
  p.id = std::move(id);
  p.number = value;
  p.text = std::move(unit);
  // A step below zero stops at zero: the values are unsigned.
  p.less = std::max(std::max<std::int64_t>(value - step, 0), minimum);
  p.more = std::min(value + step, maximum);
  p.can_less = value > minimum;
  p.can_more = value < maximum;
  return p;
}

SettingRowData setting_row(const char* id, const char* label, const char* description, const Settings* shown) {
  SettingRowData row;
  row.id = QString::fromLatin1(id);
  row.label = QString::fromUtf8(label);
  if (description) row.description = QString::fromUtf8(description);
  if (shown) row.resettable = settings::SettingsEngine::reset_offered(*shown, id);
  return row;
}

QString relative_age(std::int64_t seconds) {
  return QString::fromStdString(clock::time_ago(0, std::uint64_t(std::max<std::int64_t>(seconds, 0)) * 1000));
}

QString relative_age(std::chrono::system_clock::time_point moment, std::chrono::system_clock::time_point now) {
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - moment).count();
  return relative_age(elapsed);
}

}  // namespace qc::ui
