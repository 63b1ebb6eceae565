#pragma once
// Runs a page in headless Chromium (Debian's) for as long as its script needs, animation frames
// included, and answers the text the script sends back. A dumped document is taken before any
// frame runs, so the page is served from a local port instead and reports with
// `fetch('/result?' + encodeURIComponent(text))`. None without Chromium or when no report came
// within two minutes. Needs a running Qt application (the port is served on its event loop).
#include <QtCore/QEventLoop>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <optional>

namespace qc::test {

inline std::optional<QString> chromium_frames_result(const QString& dir, const QString& html) {
  const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
  if (chromium.isEmpty()) return std::nullopt;
  QTcpServer server;
  if (!server.listen(QHostAddress::LocalHost)) return std::nullopt;
  std::optional<QString> result;
  QEventLoop loop;
  QObject::connect(&server, &QTcpServer::newConnection, &loop, [&] {
    while (QTcpSocket* socket = server.nextPendingConnection()) {
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
        const QByteArray head = socket->peek(8192);
        if (!head.contains("\r\n\r\n")) return;
        socket->readAll();
        const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
        const QByteArray target = words.size() > 1 ? words[1] : QByteArray();
        QByteArray body;
        QByteArray type = "text/plain";
        if (target == "/") {
          body = html.toUtf8();
          type = "text/html; charset=utf-8";
        } else if (target.startsWith("/result?")) {
          result = QUrl::fromPercentEncoding(target.mid(8));
          loop.quit();
        }
        socket->write("HTTP/1.1 " + QByteArray(body.isEmpty() && target == "/" ? "404" : "200") +
                      " OK\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
      });
    }
  });
  QProcess p;
  p.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--user-data-dir=" + dir + "/frames-profile",
                     "--window-size=1200,800",
                     QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())});
  QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(120000, &loop, &QEventLoop::quit);
  loop.exec();
  p.kill();
  p.waitForFinished();
  return result;
}

}  // namespace qc::test
