#pragma once
// The catalog's JSON GET over the shared HTTP client, with its wording of a refused answer.
// Never on the UI thread.

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/result.h"
#include "http/http_client.h"

namespace qc::catalog {

inline constexpr const char* kUserAgent = http::kUserAgent;

using HttpHeaders = http::Headers;

// No answer is read past this: a larger one fails with `answer_too_large_text()`.
inline constexpr std::size_t kMaxAnswerBytes = http::kMaxAnswerBytes;
using http::answer_too_large_text;

// The body of the answer, or a text for the user: the client's description when no answer came
// (name resolution, connection, TLS, the time limit), "HTTP {status}: {error}" for a status of
// 400 or more (the body's "error" string, else its first 120 characters trimmed). Only http and
// https addresses are asked; an answer (its body as decoded) larger than kMaxAnswerBytes is not
// read past that and fails; a request with credentials in its headers (Authorization, a key or
// token header) follows redirects only to the same origin, and fails on any other.
Result<std::string> http_get_json(const std::string& url, const HttpHeaders& headers, std::chrono::milliseconds limit);

// The error text for a status of 400 or more and its body.
std::string http_status_error(int status, const std::string& body);

}  // namespace qc::catalog
