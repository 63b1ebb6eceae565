#include "http/http_client.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace qc::http {

namespace {

bool carries_credentials(const Headers& headers) {
  for (const auto& [name, value] : headers) {
    const QByteArray lower = QByteArray::fromStdString(name).toLower();
    if (lower == "authorization" || lower == "proxy-authorization" || lower == "cookie" || lower.contains("key") ||
        lower.contains("token"))
      return true;
  }
  return false;
}

}  // namespace

std::string answer_too_large_text() {
  return "the answer is larger than " + std::to_string(kMaxAnswerBytes >> 20) + " MiB";
}

Result<Answer> send(const Request& req) {
  // A client of its own per call: no connection, cookie or cache state is shared.
  const QUrl address(QString::fromStdString(req.url));
  // Qt Network also opens file:, qrc: and data: addresses; only the web is asked here.
  const QString scheme = address.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
    return Failure(scheme.isEmpty() ? std::string("the address has no http:// or https:// scheme")
                                    : "unsupported address scheme \"" + scheme.toStdString() + "\" (only http and https)");
  QNetworkAccessManager client;
  client.setCookieJar(nullptr);
  if (req.direct) client.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
  QNetworkRequest request(address);
  request.setRawHeader("User-Agent", kUserAgent);
  for (const auto& [name, value] : req.headers)
    request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  // A redirect resends every header: a request that carries a key follows it only to the same
  // scheme, host and port.
  if (carries_credentials(req.headers))
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);

  std::unique_ptr<QNetworkReply> reply(
      req.method == "POST" ? client.post(request, QByteArray::fromStdString(req.body.value_or(std::string())))
                           : client.get(request));
  // Read as it comes, so no more than the cap is ever held; Qt keeps at most a buffer's worth.
  reply->setReadBufferSize(256 * 1024);
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  bool timed_out = false;
  bool too_large = false;
  QByteArray body;
  const auto cap = static_cast<qint64>(req.max_bytes);
  auto take = [&] {
    if (too_large) return;
    const qint64 room = cap - body.size();
    const QByteArray got = reply->read(room + 1);
    if (got.size() > room) {
      too_large = true;
      body.clear();
      reply->abort();
      loop.quit();
      return;
    }
    body += got;
  };
  QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > cap) {
      too_large = true;
      reply->abort();
      loop.quit();
    }
  });
  QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, take);
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
    timed_out = true;
    reply->abort();
    loop.quit();
  });
  deadline.start(static_cast<int>(req.limit.count()));
  if (!reply->isFinished()) loop.exec();
  deadline.stop();
  if (!too_large && !timed_out) take();

  if (too_large) return Failure(req.too_large_text);
  if (timed_out)
    return Failure("no answer within " + QString::number(req.limit.count() / 1000.0, 'g', 3).toStdString() + " s");
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid()) return Failure(reply->errorString().toStdString());
  Answer answer{status.toInt(), body.toStdString()};
  // A status of 400 and above is the caller's to word; any other transport fault is not.
  if (answer.status < 400 && reply->error() != QNetworkReply::NoError)
    return Failure(reply->errorString().toStdString());
  return answer;
}

}  // namespace qc::http
