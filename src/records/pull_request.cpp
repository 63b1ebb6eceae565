#include "records/pull_request.h"

#include "records/record_reader.h"
#include "records/record_writer.h"

namespace qc {

namespace {
using records::Need;
constexpr records::Field kPullRequestFields[] = {{"number", Need::required}, {"url", Need::required}, {"state", Need::required}};
}  // namespace

constexpr records::Shape records::pull_request_shape{"struct PullRequest", kPullRequestFields};

void PullRequest::serialize(std::string& out) const {
  using namespace records;
  out += '{';
  key(out, "number");
  put(out, number);
  key(out, "url");
  put(out, url);
  key(out, "state");
  put(out, state);
  out += '}';
}

records::Status take(json::Value& v, PullRequest& out) {
  using namespace records;
  return read_struct(v, pull_request_shape, [&](std::size_t i, Value& f) -> Status {
    switch (i) {
      case 0: return take(f, out.number);
      case 1: return take(f, out.url);
      default: return take(f, out.state);
    }
  });
}

QC_DEFINE_RECORD_READERS(PullRequest, records::pull_request_shape)

}  // namespace qc
