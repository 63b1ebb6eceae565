#include "device/mod/hub/hub_client.h"

#include "http/http_client.h"
#include "json/json.h"

namespace qc::device {

Result<std::string> hub_request(const std::string& method, const std::string& url, std::optional<std::string> body,
                                std::chrono::seconds limit, std::size_t max_bytes) {
  http::Request request = http::loopback_get(url, limit);
  request.max_bytes = max_bytes;
  request.method = method;
  request.body = std::move(body);
  request.too_large_text = "response too big for into_string";
  if (request.body)
    request.headers.emplace_back("Content-Type", "application/json");
  else if (method == "POST")
    request.headers.emplace_back("Content-Type", "application/octet-stream");  // says the empty body is nothing
  auto answer = http::send(request);
  if (!answer) return answer.error();
  if (answer->status >= 400) return Failure(url + ": status code " + std::to_string(answer->status));
  return std::move(answer->body);
}

Result<HubActionResult> post_hub_json(const std::string& url, const json::Value& body, std::chrono::seconds limit) {
  auto text = hub_request("POST", url, json::write_compact(body), limit);
  if (!text) return text.error();
  return read_hub_action_result(*text);
}

}  // namespace qc::device
