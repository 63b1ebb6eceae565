// A seeded mutation fuzzer over the golden frames and records and over random JSON: every text
// goes through every reader of the link (both unions, the nested ones, each record), which must
// give a whole value or one error, and rewrite what it accepts to an equal value.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "support/random_json.h"
#include "support/test_paths.h"
#include "link_fuzz.h"

namespace qc::remote {
namespace {

using test::Reader;

std::vector<std::string> corpus() {
  std::vector<std::string> seeds;
  for (const char* name : {"client_frames.jsonl", "server_frames.jsonl", "records.jsonl"}) {
    std::ifstream in(qc::test::source_dir() / "tests/remote/protocol/fixtures" / name);
    for (std::string line; std::getline(in, line);) {
      seeds.push_back(line);
      // The nested unions and records alone, as their readers take them.
      auto value = json::read(line);
      if (!value || !value.value->is_object()) continue;
      for (const char* member : {"action", "call", "summary", "detail", "source", "patch"})
        if (auto it = value.value->find(member); it != value.value->end() && it->is_object())
          seeds.push_back(json::write_compact(*it));
      for (const char* list : {"threads", "projects", "folders", "items"})
        if (auto it = value.value->find(list); it != value.value->end() && it->is_array())
          for (const auto& element : *it) seeds.push_back(json::write_compact(element));
    }
  }
  return seeds;
}

class Mutator {
 public:
  explicit Mutator(std::uint64_t seed) : random_(seed) {}

  std::string mutate(const std::string& seed) {
    std::string text = seed;
    for (auto rounds = 1 + random_.below(3); rounds--;) text = random_.coin() ? structural(text) : bytes(text);
    return text;
  }

  std::string random_value() { return json::write_compact(random_.value(static_cast<int>(random_.below(4)))); }

 private:
  static constexpr std::array<std::string_view, 30> kPieces = {
      "{", "}", "[", "]", ",", ":", "\"", "null", "true", "0", "-1", "1.5", "1e2", "18446744073709551616",
      "65536", "4294967296", "\"type\":", "\"action\":", "\"call\":", "\"ix\":0,", ",\"x\":{}", "\\u0000", "\"\"",
      " ", "\n", "[[[[", "]]]]", "\"hello\"", "\"send\"", "\"open\""};
  static constexpr std::array<std::string_view, 24> kNames = {
      "type", "action", "call", "thread", "key", "name", "protocol", "ix", "text", "attachments", "device", "until",
      "model", "summary", "detail", "items", "from", "len", "provider", "parent", "total_cost", "ok", "error", "x"};

  std::string bytes(std::string text) {
    const std::size_t at = text.empty() ? 0 : random_.below(text.size() + 1);
    switch (random_.below(4)) {
      case 0:
        if (!text.empty() && at < text.size()) text[at] = static_cast<char>(random_.bits());
        break;
      case 1: text.erase(at, random_.below(8)); break;
      case 2: text.insert(at, kPieces[random_.below(kPieces.size())]); break;
      default: {
        const std::size_t from = text.empty() ? 0 : random_.below(text.size());
        text.insert(at, text.substr(from, random_.below(16)));
      }
    }
    return text;
  }

  // A change to the parsed value: members taken away, repeated, renamed, given other values,
  // reordered; objects turned into their array form and back.
  std::string structural(const std::string& text) {
    auto parsed = json::read(text, {.duplicates = json::Duplicates::keep});
    if (!parsed) return bytes(text);
    json::Value value = std::move(*parsed.value);
    json::Value* node = pick(value);
    change(*node);
    return json::write_compact(value);
  }

  json::Value* pick(json::Value& v) {
    json::Value* node = &v;
    while ((node->is_object() || node->is_array()) && !node->empty() && random_.below(3) != 0) {
      auto index = random_.below(node->size());
      node = node->is_object() ? &(node->get_ref<json::Value::object_t&>().begin() + static_cast<std::ptrdiff_t>(index))->second
                               : &(*node)[index];
    }
    return node;
  }

  void change(json::Value& node) {
    if (node.is_object() && !node.empty()) {
      auto& members = node.get_ref<json::Value::object_t&>();
      const auto at = static_cast<std::ptrdiff_t>(random_.below(members.size()));
      switch (random_.below(7)) {
        case 0: members.erase(members.begin() + at); return;
        case 1: members.push_back(*(members.begin() + at)); return;
        case 2: (members.begin() + at)->first = std::string(kNames[random_.below(kNames.size())]); return;
        case 3: (members.begin() + at)->second = random_.value(2); return;
        case 4: std::swap(*(members.begin() + at), members.back()); return;
        case 5: {
          // The array form: the tag (the first text member) then the other values in order.
          json::Value array = json::Value::array();
          for (auto& m : members) array.push_back(m.second);
          node = std::move(array);
          return;
        }
        default: (members.begin() + at)->second = json::Value(random_.below(30)); return;
      }
    }
    if (node.is_array() && !node.empty()) {
      auto& items = node.get_ref<json::Value::array_t&>();
      const auto at = static_cast<std::ptrdiff_t>(random_.below(items.size()));
      switch (random_.below(4)) {
        case 0: items.erase(items.begin() + at); return;
        case 1: items.push_back(items[static_cast<std::size_t>(at)]); return;
        case 2: items[static_cast<std::size_t>(at)] = random_.value(2); return;
        default: items[static_cast<std::size_t>(at)] = json::Value(random_.below(30)); return;
      }
    }
    switch (random_.below(4)) {
      case 0: node = random_.value(2); return;
      case 1: node = json::Value(std::string(kNames[random_.below(kNames.size())])); return;
      case 2: node = nullptr; return;
      default: node = json::Value(random_.u64()); return;
    }
  }

  qc::test::RandomJson random_;
};

TEST(LinkFuzz, EveryReaderGivesAWholeValueOrOneErrorAndRewritesWhatItReads) {
  const auto seeds = corpus();
  ASSERT_GT(seeds.size(), 100u);
  Mutator mutator(0x51ed2026);
  std::array<int, test::kReaders> accepted{};
  int faults = 0;
  auto drive = [&](const std::string& text) {
    for (int r = 0; r < test::kReaders; ++r) {
      const auto reader = static_cast<Reader>(r);
      const auto checked = test::check_reader(reader, text);
      if (!checked.broken.empty() && ++faults <= 10)
        ADD_FAILURE() << "reader " << r << ": " << checked.broken << "\nfor " << text;
      if (checked.read) ++accepted[static_cast<std::size_t>(r)];
    }
  };
  for (const auto& seed : seeds) drive(seed);
  for (int i = 0; i < 40000; ++i) drive(mutator.mutate(seeds[static_cast<std::size_t>(i) % seeds.size()]));
  for (int i = 0; i < 5000; ++i) drive(mutator.random_value());
  EXPECT_EQ(faults, 0);
  // Enough mutated texts still read, by every reader, that the members' readers are reached.
  for (int r = 0; r < test::kReaders; ++r) EXPECT_GT(accepted[static_cast<std::size_t>(r)], 300) << "reader " << r;
}

}  // namespace
}  // namespace qc::remote
