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
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  bool timed_out = false;
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
    timed_out = true;
    reply->abort();
    loop.quit();
  });
  deadline.start(static_cast<int>(limit.count()));
  if (!reply->isFinished()) loop.exec();
  deadline.stop();

  if (timed_out)
    return Failure("no answer within " + QString::number(limit.count() / 1000.0, 'g', 3).toStdString() + " s");
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid()) return Failure(reply->errorString().toStdString());
  const std::string body = reply->readAll().toStdString();
  if (status.toInt() >= 400) return Failure(http_status_error(status.toInt(), body));
  if (reply->error() != QNetworkReply::NoError) return Failure(reply->errorString().toStdString());
  return body;
}

}  // namespace qc::catalog
