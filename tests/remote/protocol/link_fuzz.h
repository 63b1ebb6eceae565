#pragma once
// The property every reader of the link keeps on any text, shared by the seeded mutation test
// and the libFuzzer target: a whole value or one error, never both nor neither; and a value read
// is written, read again to an equal value, and written again to the same bytes.

#include <string>
#include <string_view>
#include <type_traits>

#include "remote/protocol/buffered.h"
#include "remote/protocol/client_message.h"
#include "remote/protocol/server_message.h"

namespace qc::remote::test {

enum class Reader { client, server, thread_action, device_call, summary, detail, task, project, folder };
inline constexpr int kReaders = 9;

struct Check {
  bool read = false;   // the text was accepted
  std::string broken;  // empty while the property holds
};

namespace fuzz_detail {

template <class T>
std::string write_of(const T& value, bool& failed) {
  std::string out;
  if constexpr (std::is_same_v<decltype(value.serialize(out)), void>) {
    value.serialize(out);
  } else if (auto e = value.serialize(out)) {
    failed = true;
    return *e;
  }
  return out;
}

template <class T, class Read>
std::string rewrite(const T& value, Read read) {
  bool failed = false;
  const std::string written = write_of(value, failed);
  if (failed) return "a value read could not be written: " + written;
  auto again = read(written);
  if (!again) return "a rewritten value does not read: " + again.error + " in " + written;
  if (!(*again.value == value)) return "a rewritten value reads differently: " + written;
  const std::string twice = write_of(*again.value, failed);
  if (twice != written) return "a value is written differently the second time: " + written + " then " + twice;
  return "";
}

// `read` turns a text into a RecordResult<T>.
template <class T, class Read>
Check round_trip(std::string_view text, Read read) {
  auto first = read(text);
  if (!first) return {false, first.error.empty() ? "no value and no error" : ""};
  return {true, rewrite(*first.value, read)};
}

template <class T>
RecordResult<T> from_buffered(std::string_view text) {
  auto buffered = read_buffered(text);
  if (!buffered) {
    RecordResult<T> r;
    r.error = buffered.error;
    return r;
  }
  return T::deserialize(*buffered.value);
}

}  // namespace fuzz_detail

// Whether `text` was read, and what broke of the property (empty while it holds).
inline Check check_reader(Reader reader, std::string_view text) {
  using namespace fuzz_detail;
  switch (reader) {
    case Reader::client: return round_trip<ClientMessage>(text, parse_client_message);
    case Reader::server: return round_trip<ServerMessage>(text, parse_server_message);
    case Reader::thread_action: return round_trip<ThreadAction>(text, from_buffered<ThreadAction>);
    case Reader::device_call: return round_trip<DeviceCall>(text, from_buffered<DeviceCall>);
    case Reader::summary: return round_trip<ThreadSummary>(text, from_buffered<ThreadSummary>);
    case Reader::detail: return round_trip<ThreadDetail>(text, from_buffered<ThreadDetail>);
    case Reader::task: return round_trip<RemoteTask>(text, from_buffered<RemoteTask>);
    case Reader::project: return round_trip<ProjectInfo>(text, from_buffered<ProjectInfo>);
    case Reader::folder: return round_trip<Folder>(text, from_buffered<Folder>);
  }
  return {};
}

}  // namespace qc::remote::test
