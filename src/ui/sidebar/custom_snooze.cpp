#include "ui/sidebar/custom_snooze.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>


namespace qc::sidebar {
namespace {

std::optional<double> parse_number(std::string_view text) {
  std::string t(text);
  const auto first = t.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos) return std::nullopt;
  const auto last = t.find_last_not_of(" \t\r\n\f\v");
  t = t.substr(first, last - first + 1);
  double v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

std::string shortest(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

QDate local_date(std::chrono::system_clock::time_point at) {
  const std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm tm{};
  localtime_r(&t, &tm);
  return QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

QString hh_mm(std::chrono::system_clock::time_point at) {
  const std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[8];
  std::strftime(buf, sizeof buf, "%H:%M", &tm);
  return QString::fromLatin1(buf);
}

constexpr double kUnitSeconds[] = {60.0, 3600.0, 86400.0};
constexpr std::string_view kModeLabels[] = {"Date and time", "Duration"};
constexpr std::string_view kUnitLabels[] = {"Minutes", "Hours", "Days"};

template <std::size_t N>
QVariantList choices_of(const std::string_view (&labels)[N]) {
  QVariantList out;
  for (std::size_t i = 0; i < N; ++i)
    out.append(
        QVariantMap{{QStringLiteral("value"), int(i)},
                    {QStringLiteral("label"), QString::fromLatin1(labels[i].data(), qsizetype(labels[i].size()))}});
  return out;
}

}  // namespace

std::string_view snooze_mode_label(SnoozeMode mode) { return kModeLabels[static_cast<int>(mode)]; }
std::string_view snooze_unit_label(SnoozeUnit unit) { return kUnitLabels[static_cast<int>(unit)]; }

std::string stepped_amount(std::string_view amount, int step) {
  const double v = parse_number(amount).value_or(0.0);
  double next = (std::isfinite(v) ? v : 0.0) + step;
  if (!(next > 0)) next = 0;
  return shortest(next);
}

std::optional<int> parse_time_of_day(std::string_view text) {
  std::string_view t = text;
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  const auto colon = t.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 2 || t.size() - colon - 1 != 2) return std::nullopt;
  auto digits = [](std::string_view s, int& out) {
    for (char c : s)
      if (c < '0' || c > '9') return false;
    out = 0;
    for (char c : s) out = out * 10 + (c - '0');
    return true;
  };
  int h = 0, m = 0;
  if (!digits(t.substr(0, colon), h) || !digits(t.substr(colon + 1), m) || h > 23 || m > 59) return std::nullopt;
  return h * 60 + m;
}

std::optional<std::chrono::system_clock::time_point> local_instant(QDate date, int minutes_of_day) {
  if (!date.isValid()) return std::nullopt;
  std::optional<std::time_t> found;
  for (int dst : {0, 1}) {
    std::tm tm{};
    tm.tm_year = date.year() - 1900;
    tm.tm_mon = date.month() - 1;
    tm.tm_mday = date.day();
    tm.tm_hour = minutes_of_day / 60;
    tm.tm_min = minutes_of_day % 60;
    tm.tm_isdst = dst;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) continue;
    std::tm back{};
    localtime_r(&t, &back);
    // A guess of the wrong season is moved by mktime; only a reading that comes back as typed counts.
    if (back.tm_year != date.year() - 1900 || back.tm_mon != date.month() - 1 || back.tm_mday != date.day() ||
        back.tm_hour != minutes_of_day / 60 || back.tm_min != minutes_of_day % 60)
      continue;
    if (found && *found != t) return std::nullopt;  // the hour comes twice
    found = t;
  }
  if (!found) return std::nullopt;
  return std::chrono::system_clock::from_time_t(*found);
}

CustomSnoozeModel::CustomSnoozeModel(Clock::time_point now, Snooze on_snooze, std::function<Clock::time_point()> clock,
                                     QObject* parent)
    : QObject(parent), on_snooze_(std::move(on_snooze)), clock_(std::move(clock)) {
  const auto target = now + std::chrono::hours(1);
  time_ = hh_mm(target);
  date_ = local_date(target);
  today_ = local_date(now);
  calendar_page_ = QDate(date_.year(), date_.month(), 1);
}

void CustomSnoozeModel::set_mode(int mode) {
  if (mode != 0 && mode != 1) return;
  mode_ = static_cast<SnoozeMode>(mode);
  error_.clear();
  emit changed();
}

void CustomSnoozeModel::set_unit(int unit) {
  if (unit < 0 || unit > 2) return;
  unit_ = static_cast<SnoozeUnit>(unit);
  error_.clear();
  emit changed();
}

QString CustomSnoozeModel::unit_label() const {
  const std::string_view label = snooze_unit_label(unit_);
  return QString::fromLatin1(label.data(), qsizetype(label.size()));
}

QVariantList CustomSnoozeModel::mode_choices() { return choices_of(kModeLabels); }
QVariantList CustomSnoozeModel::unit_choices() { return choices_of(kUnitLabels); }

QString CustomSnoozeModel::calendar_title() const {
  static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
  return QStringLiteral("%1 %2")
      .arg(QString::fromLatin1(months[calendar_page_.month() - 1]))
      .arg(calendar_page_.year());
}

void CustomSnoozeModel::stepCalendar(int step) {
  calendar_page_ = calendar_page_.addMonths(step);
  emit changed();
}

// Typing keeps the message: it goes when the mode, unit or date changes or the amount is stepped.
void CustomSnoozeModel::set_amount_text(const QString& text) {
  if (text == amount_) return;
  amount_ = text;
  emit changed();
}

void CustomSnoozeModel::set_time_text(const QString& text) {
  if (text == time_) return;
  time_ = text;
  emit changed();
}

QString CustomSnoozeModel::date_label() const {
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (!date_.isValid()) return {};
  return QStringLiteral("%1 %2, %3").arg(QString::fromLatin1(months[date_.month() - 1])).arg(date_.day()).arg(date_.year());
}

void CustomSnoozeModel::set_calendar_open(bool open) {
  if (open == calendar_open_) return;
  calendar_open_ = open;
  if (open) calendar_page_ = QDate(date_.year(), date_.month(), 1);
  emit changed();
}

void CustomSnoozeModel::stepAmount(int step) {
  amount_ = QString::fromStdString(stepped_amount(amount_.toStdString(), step));
  error_.clear();
  emit changed();
}

void CustomSnoozeModel::chooseDate(QDate day) {
  if (!day.isValid() || day < today_) return;
  date_ = day;
  calendar_page_ = QDate(day.year(), day.month(), 1);
  calendar_open_ = false;
  error_.clear();
  emit changed();
}

std::optional<CustomSnoozeModel::Clock::time_point> CustomSnoozeModel::target_time() {
  const Clock::time_point now = clock_();
  std::optional<Clock::time_point> target;
  if (mode_ == SnoozeMode::Duration) {
    const std::optional<double> n = parse_number(amount_.toStdString());
    if (n && std::isfinite(*n) && *n > 0) {
      const double secs = *n * kUnitSeconds[static_cast<int>(unit_)];
      // Past about 290 years the instant no longer fits the clock: refused like a bad amount.
      const double room = std::chrono::duration<double>(Clock::time_point::max() - now).count();
      if (std::isfinite(secs) && secs < room - 1)
        target = now + std::chrono::round<Clock::duration>(std::chrono::duration<double>(secs));
    }
  } else if (const std::optional<int> minutes = parse_time_of_day(time_.toStdString())) {
    target = local_instant(date_, *minutes);
  }
  if (target && *target > now) return target;
  error_ = mode_ == SnoozeMode::Duration ? QStringLiteral("Enter a positive duration.")
                                         : QStringLiteral("Choose a valid date and time in the future.");
  emit changed();
  return std::nullopt;
}

bool CustomSnoozeModel::submit() {
  const std::optional<Clock::time_point> target = target_time();
  if (!target) return false;
  Snooze snooze = on_snooze_;
  emit done();
  if (snooze) snooze(*target);
  return true;
}

}  // namespace qc::sidebar
