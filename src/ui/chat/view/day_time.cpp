#include "ui/chat/view/day_time.h"

#include <QDateTime>
#include <QLocale>

namespace qc::chat {

QString format_day_time(std::uint64_t at_ms, std::uint64_t now_ms) {
  const QDateTime at = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(at_ms));
  const QDateTime now = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(now_ms));
  const QString time = QLocale().toString(at.time(), QLocale::ShortFormat);
  const qint64 days = now.date().daysTo(at.date());
  if (days == 0) return time;
  if (days == -1) return QStringLiteral("yesterday %1").arg(time);
  if (days == 1) return QStringLiteral("tomorrow %1").arg(time);
  const QLocale c(QLocale::English);
  if (days >= 2 && days <= 6) return QStringLiteral("%1 %2").arg(c.toString(at.date(), QStringLiteral("ddd")), time);
  const QString date = at.date().year() == now.date().year() ? c.toString(at.date(), QStringLiteral("MMM d"))
                                                             : c.toString(at.date(), QStringLiteral("MMM d yyyy"));
  return QStringLiteral("%1 %2").arg(date, time);
}

}  // namespace qc::chat
