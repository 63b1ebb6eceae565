// Every variant and record written compact, byte for byte as the golden files hold it, read back
// equal, and each golden line read by Python's json and dumped compact again to its own bytes.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "remote/protocol/buffered.h"
#include "support/test_paths.h"
#include "golden_values.h"

namespace qc::remote {
namespace {

std::filesystem::path golden(const std::string& name) {
  return qc::test::source_dir() / "tests/remote/protocol/fixtures" / name;
}

std::vector<std::string> lines_of(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Compares what is written with the golden file; a mismatch leaves the written lines in the
// build folder for review.
template <class T>
std::vector<std::string> check_written(const std::string& name, const std::vector<T>& values) {
  std::vector<std::string> written;
  for (const auto& v : values) written.push_back(test::write(v));
  const auto expected = lines_of(golden(name));
  if (written != expected) {
    std::ofstream out(qc::test::build_dir() / (name + ".written"));
    for (const auto& line : written) out << line << '\n';
    ADD_FAILURE() << name << " differs from what is written; see " << (qc::test::build_dir() / (name + ".written"));
  }
  return expected;
}

std::string python_disagreements(const std::filesystem::path& file) {
  const std::string command =
      "python3 -c \"import json,sys\n"
      "for i,l in enumerate(open(sys.argv[1],'rb').read().decode('utf-8').split('\\n')[:-1]):\n"
      "    v=json.loads(l)\n"
      "    if not isinstance(v,dict) or json.dumps(v,ensure_ascii=False,separators=(',',':'))!=l: print(i+1,'differs')\n"
      "\" '" + file.string() + "' 2>&1";
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    if (::pclose(pipe) != 0 && output.empty()) output = "python3 failed";
  }
  return output;
}

TEST(LinkGolden, ClientMessages) {
  const auto values = test::golden_client_messages();
  const auto lines = check_written("client_frames.jsonl", values);
  ASSERT_EQ(lines.size(), values.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    auto read = parse_client_message(lines[i]);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(*read.value, values[i]);
  }
  // Every variant of the three unions is among them.
  std::vector<bool> types(std::variant_size_v<ClientMessage::Kind>), actions(std::variant_size_v<ThreadAction::Kind>),
      calls(std::variant_size_v<DeviceCall::Kind>);
  for (const auto& m : values) {
    types[m.kind.index()] = true;
    if (auto* a = std::get_if<ClientMessage::Action>(&m.kind)) actions[a->action.kind.index()] = true;
    if (auto* d = std::get_if<ClientMessage::Device>(&m.kind)) calls[d->call.kind.index()] = true;
  }
  for (const auto* seen : {&types, &actions, &calls})
    EXPECT_EQ(std::count(seen->begin(), seen->end(), false), 0);
  EXPECT_EQ(python_disagreements(golden("client_frames.jsonl")), "");
}

TEST(LinkGolden, ServerMessages) {
  const auto values = test::golden_server_messages();
  const auto lines = check_written("server_frames.jsonl", values);
  ASSERT_EQ(lines.size(), values.size());
  std::vector<bool> types(std::variant_size_v<ServerMessage::Kind>);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    auto read = parse_server_message(lines[i]);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(*read.value, values[i]);
    types[values[i].kind.index()] = true;
  }
  EXPECT_EQ(std::count(types.begin(), types.end(), false), 0);
  EXPECT_EQ(python_disagreements(golden("server_frames.jsonl")), "");
}

TEST(LinkGolden, Records) {
  const auto values = test::golden_records();
  const auto lines = check_written("records.jsonl", values);
  ASSERT_EQ(lines.size(), values.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    auto buffered = read_buffered(lines[i]);
    ASSERT_TRUE(buffered) << buffered.error;
    std::visit(
        [&](const auto& expected) {
          auto read = std::decay_t<decltype(expected)>::deserialize(*buffered.value);
          ASSERT_TRUE(read) << read.error;
          EXPECT_EQ(*read.value, expected);
        },
        values[i]);
  }
  EXPECT_EQ(python_disagreements(golden("records.jsonl")), "");
}

}  // namespace
}  // namespace qc::remote
