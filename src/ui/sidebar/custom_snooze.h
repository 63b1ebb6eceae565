#pragma once
// The custom snooze form: a local date and time of day, or an amount of minutes, hours or days
// from now. "Snooze" validates against a fresh reading of the clock and hands the instant on;
// an invalid form stays open with its message.

#include <QtCore/QDate>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qc::sidebar {

enum class SnoozeMode : std::uint8_t { DateTime = 0, Duration = 1 };
enum class SnoozeUnit : std::uint8_t { Minutes = 0, Hours = 1, Days = 2 };
// "Date and time", "Duration"; "Minutes", "Hours", "Days".
std::string_view snooze_mode_label(SnoozeMode mode);
std::string_view snooze_unit_label(SnoozeUnit unit);

// The amount stepped by +1 or -1: text that is no number counts as 0, and the result is never
// below 0; a whole number is written without a decimal point ("3"), others shortest ("2.5").
std::string stepped_amount(std::string_view amount, int step);
// A "H:MM" or "HH:MM" time of day (hours 0-23, minutes 0-59), as minutes after midnight.
std::optional<int> parse_time_of_day(std::string_view text);
// The one instant a local date and time of day name; none for a time a daylight-saving change
// skips or repeats.
std::optional<std::chrono::system_clock::time_point> local_instant(QDate date, int minutes_of_day);

class CustomSnoozeModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Opened by the sidebar feature")
  Q_PROPERTY(int mode READ mode WRITE set_mode NOTIFY changed)
  // Both modes and the three units as the design kit's choice controls take them: [{value, label}].
  Q_PROPERTY(QVariantList modeChoices READ mode_choices CONSTANT)
  Q_PROPERTY(QVariantList unitChoices READ unit_choices CONSTANT)
  // Which half of the form shows, the calendar under the date button, the message.
  Q_PROPERTY(bool durationShown READ duration_shown NOTIFY changed)
  Q_PROPERTY(bool dateShown READ date_shown NOTIFY changed)
  Q_PROPERTY(bool calendarShown READ calendar_shown NOTIFY changed)
  Q_PROPERTY(bool errorShown READ error_shown NOTIFY changed)
  // The month the calendar shows (1 to 12) and its title ("March 2027"); it opens on the date's.
  Q_PROPERTY(int calendarMonth READ calendar_month NOTIFY changed)
  Q_PROPERTY(int calendarYear READ calendar_year NOTIFY changed)
  Q_PROPERTY(QString calendarTitle READ calendar_title NOTIFY changed)
  Q_PROPERTY(int unit READ unit WRITE set_unit NOTIFY changed)
  Q_PROPERTY(QString unitLabel READ unit_label NOTIFY changed)
  Q_PROPERTY(QString amountText READ amount_text WRITE set_amount_text NOTIFY changed)
  Q_PROPERTY(QString timeText READ time_text WRITE set_time_text NOTIFY changed)
  Q_PROPERTY(QDate date READ date NOTIFY changed)
  Q_PROPERTY(QDate minimumDate READ minimum_date CONSTANT)
  Q_PROPERTY(QString dateLabel READ date_label NOTIFY changed)
  Q_PROPERTY(bool calendarOpen READ calendar_open WRITE set_calendar_open NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)

 public:
  using Clock = std::chrono::system_clock;
  using Snooze = std::function<void(Clock::time_point until)>;

  // The form opens on one hour from `now` (date and time) and on 2 hours (duration).
  CustomSnoozeModel(Clock::time_point now, Snooze on_snooze, std::function<Clock::time_point()> clock = Clock::now,
                    QObject* parent = nullptr);

  int mode() const { return static_cast<int>(mode_); }
  void set_mode(int mode);
  static QVariantList mode_choices();
  static QVariantList unit_choices();
  bool duration_shown() const { return mode_ == SnoozeMode::Duration; }
  bool date_shown() const { return mode_ == SnoozeMode::DateTime; }
  bool calendar_shown() const { return calendar_open_ && date_shown(); }
  bool error_shown() const { return !error_.isEmpty(); }
  int calendar_month() const { return calendar_page_.month(); }
  int calendar_year() const { return calendar_page_.year(); }
  QString calendar_title() const;
  int unit() const { return static_cast<int>(unit_); }
  void set_unit(int unit);
  QString unit_label() const;
  QString amount_text() const { return amount_; }
  void set_amount_text(const QString& text);
  QString time_text() const { return time_; }
  void set_time_text(const QString& text);
  QDate date() const { return date_; }
  QDate minimum_date() const { return today_; }
  QString date_label() const;  // "Mar 5, 2027"
  bool calendar_open() const { return calendar_open_; }
  void set_calendar_open(bool open);
  QString error() const { return error_; }

  Q_INVOKABLE void stepAmount(int step);
  Q_INVOKABLE void toggleCalendar() { set_calendar_open(!calendar_open_); }
  // The calendar's previous (-1) or next (+1) month.
  Q_INVOKABLE void stepCalendar(int step);
  // A day chosen in the calendar (days before today are refused).
  Q_INVOKABLE void chooseDate(QDate day);
  // The calendar's days by their numbers (month 1 to 12).
  Q_INVOKABLE void chooseDay(int year, int month, int day) { chooseDate(QDate(year, month, day)); }
  Q_INVOKABLE bool dayAllowed(int year, int month, int day) const { return QDate(year, month, day) >= today_; }
  Q_INVOKABLE bool isChosen(int year, int month, int day) const { return QDate(year, month, day) == date_; }
  // The instant to snooze until, or none after setting the message.
  std::optional<Clock::time_point> target_time();
  // "Snooze": a valid instant goes to the owner and the dialog closes.
  Q_INVOKABLE bool submit();

 signals:
  void changed();
  void done();  // the dialog closes

 private:
  Snooze on_snooze_;
  std::function<Clock::time_point()> clock_;
  SnoozeMode mode_ = SnoozeMode::DateTime;
  SnoozeUnit unit_ = SnoozeUnit::Hours;
  QString amount_ = QStringLiteral("2");
  QString time_;
  QDate date_;
  QDate today_;
  QDate calendar_page_;  // the first of the month the calendar shows
  bool calendar_open_ = false;
  QString error_;
};

}  // namespace qc::sidebar
