#include "catalog/http_get.h"


#include "catalog/json_members.h"
#include "text/text_cut.h"
#include "text/white_space.h"

namespace qc::catalog {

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
  http::Request request;
  request.url = url;
  request.headers = headers;
  request.limit = limit;
  auto answer = http::send(request);
  if (!answer) return answer.error();
  if (answer->status >= 400) return Failure(http_status_error(answer->status, answer->body));
  return std::move(answer->body);
}

}  // namespace qc::catalog
