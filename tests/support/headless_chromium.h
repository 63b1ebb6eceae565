#pragma once
// Runs a page in headless Chromium (Debian's) and answers what its script left in the document's
// title: the page measures itself with performance.now() and writes its figures there. None
// without Chromium or when the page left nothing.
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>

#include <optional>

namespace qc::test {

inline std::optional<QString> chromium_page_result(const QString& dir, const QString& html, const QString& pattern) {
  const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
  if (chromium.isEmpty()) return std::nullopt;
  const QString page = dir + QStringLiteral("/page.html");
  QFile f(page);
  if (!f.open(QIODevice::WriteOnly)) return std::nullopt;
  f.write(html.toUtf8());
  f.close();
  QProcess p;
  p.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--user-data-dir=" + dir + "/profile",
                     "--window-size=1200,800", "--dump-dom", QUrl::fromLocalFile(page).toString()});
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    return std::nullopt;
  }
  const auto m = QRegularExpression(pattern).match(QString::fromUtf8(p.readAllStandardOutput()));
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(0);
}

}  // namespace qc::test
