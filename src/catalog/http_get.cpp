#include "catalog/http_get.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "catalog/json_members.h"
#include "text/text_cut.h"
#include "text/white_space.h"

namespace qc::catalog {

namespace {

bool carries_credentials(const HttpHeaders& headers) {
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

std::string http_status_error(int status, const std::string& body) {
  const std::string head = "HTTP " + std::to_string(status);
  if (auto parsed = json::read(body, {.duplicates = json::Duplicates::last_wins})) {
    if (auto error = reply::text(reply::member(*parsed.value, "error")))
      return error->empty() ? head : head + ": " + *error;
  }
  const auto text = text::cut_chars(text::trim(body), 120);
  return text.empty() ? head : head + ": " + std::string(text);
}

Result<std::string> http_get_json(const std::string& url, const HttpHeaders& headers, std::chrono::milliseconds limit) {
  // A client of its own per call: no connection, cookie or cache state is shared.
  const QUrl address(QString::fromStdString(url));
  // Qt Network also opens file:, qrc: and data: addresses; only the web is asked here.
  const QString scheme = address.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
    return Failure(scheme.isEmpty() ? std::string("the address has no http:// or https:// scheme")
                                    : "unsupported address scheme \"" + scheme.toStdString() + "\" (only http and https)");
  QNetworkAccessManager client;
  client.setCookieJar(nullptr);
  QNetworkRequest request(address);
  request.setRawHeader("User-Agent", kUserAgent);
  for (const auto& [name, value] : headers)
    request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  // A redirect resends every header: a request that carries a key follows it only to the same
  // scheme, host and port.
  if (carries_credentials(headers))
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);

  std::unique_ptr<QNetworkReply> reply(client.get(request));
  // Read as it comes, so no more than the cap is ever held; Qt keeps at most a buffer's worth.
  reply->setReadBufferSize(256 * 1024);
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  bool timed_out = false;
  bool too_large = false;
  QByteArray body;
  auto take = [&] {
    if (too_large) return;
    const qint64 room = static_cast<qint64>(kMaxAnswerBytes) - body.size();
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
    if (length.isValid() && length.toLongLong() > static_cast<qint64>(kMaxAnswerBytes)) {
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
  deadline.start(static_cast<int>(limit.count()));
  if (!reply->isFinished()) loop.exec();
  deadline.stop();
  if (!too_large && !timed_out) take();

  if (too_large) return Failure(answer_too_large_text());
  if (timed_out)
    return Failure("no answer within " + QString::number(limit.count() / 1000.0, 'g', 3).toStdString() + " s");
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid()) return Failure(reply->errorString().toStdString());
  std::string text = body.toStdString();
  body = QByteArray();
  if (status.toInt() >= 400) return Failure(http_status_error(status.toInt(), text));
  if (reply->error() != QNetworkReply::NoError) return Failure(reply->errorString().toStdString());
  return text;
}

}  // namespace qc::catalog
