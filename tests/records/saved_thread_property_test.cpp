// Random thread records: written compactly, read back equal, written again to the same bytes,
// and read by Python's json module to the same value (a peer that shares none of our code).
// The reader over simdjson's document agrees with the reader over a built value.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "json/read_keeping_parser.h"
#include "records/record_fixtures.h"
#include "records/record_writer.h"
#include "records/saved_thread.h"
#include "support/random_json.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

class Generator {
 public:
  explicit Generator(std::uint64_t seed, bool deep = false, bool long_replies = false)
      : random_(seed), deep_(deep), long_replies_(long_replies) {}

  SavedThread thread() {
    SavedThread t;
    t.id = text();
    t.instance = text();
    t.provider = static_cast<Provider>(below(3));
    t.title = text();
    t.title_custom = coin();
    t.project = path();
    t.cwd = path();
    if (coin()) t.worktree = Worktree{path(), text(), path()};
    if (coin()) t.pending_worktree = WorktreePlan{path(), maybe_text(), coin(), static_cast<Submodules>(below(3))};
    if (coin()) t.pull_request = PullRequest{u64(), text(), text()};
    t.branch = maybe_text();
    t.resume_id = maybe_text();
    t.model = maybe_text();
    t.active_model = maybe_text();
    t.permission_mode = text();
    t.reasoning = text();
    t.fast_mode = coin();
    t.total_cost = finite();
    t.context_tokens = maybe_u64();
    t.context_window = maybe_u64();
    t.created = u64();
    t.updated = u64();
    t.last_message = u64();
    t.settled = coin();
    t.pinned = coin();
    t.snoozed_until = maybe_u64();
    t.settled_at = maybe_u64();
    t.unread = coin();
    t.woke = coin();
    t.auto_settle = coin();
    t.archived = coin();
    t.limit_resets = maybe_u64();
    t.resume_at = maybe_u64();
    for (auto n = below(3); n--;) {
      QueuedMessage m{text(), {}};
      for (auto k = below(3); k--;) m.attachments.push_back(path());
      t.queue.push_back(std::move(m));
    }
    t.working = coin();
    for (auto n = below(12); n--;) t.items.push_back(item());
    for (auto n = below(3); n--;) {
      TurnChanges c{text(), text(), {}};
      for (auto k = below(4); k--;) c.files.push_back(FileChange{text(), maybe_u64(), maybe_u64()});
      t.turn_changes.emplace_back(u64(), std::move(c));
    }
    if (coin()) t.delegation = Delegation{text(), coin(), coin()};
    return t;
  }

 private:
  SavedItem item() {
    switch (below(7)) {
      case 0: {
        SavedItem::User u{text(), {}, u64()};
        for (auto n = below(3); n--;) u.attachments.push_back(text());
        return {u};
      }
      case 1: return {SavedItem::Assistant{maybe_long_text()}};
      case 2: {
        SavedItem::Tool t;
        t.id = text();
        t.name = text();
        t.input = value(3);
        if (coin()) t.result = maybe_long_text();
        t.state = text();
        t.permission = maybe_text();
        for (auto n = below(3); n--;) t.suggestions.push_back(value(2));
        t.subagent_tool_count = u64();
        if (coin()) {
          t.answers.emplace();
          for (auto n = below(4); n--;) t.answers->push_back(maybe_text());
        }
        if (coin()) t.background = text();
        if (coin()) t.subagent = progress();
        return {t};
      }
      case 3: return {SavedItem::Notice{coin(), text()}};
      case 4: return {SavedItem::TaskEvent{text(), text()}};
      case 5: {
        SavedItem::Question q{text(), maybe_text(), {}, coin(), maybe_text()};
        for (auto n = below(4); n--;) q.options.push_back(text());
        return {q};
      }
      default: {
        std::optional<double> cost;
        if (coin()) cost = finite();
        return {SavedItem::TurnEnd{u64(), cost, u64()}};
      }
    }
  }

  SubagentProgress progress() {
    SubagentProgress p{u64(), maybe_u64(), maybe_u64(), maybe_tool(), maybe_text(), {}};
    for (auto n = below(3); n--;) {
      p.members.push_back(SubagentMember{text(), text(), maybe_text(), text(), u64(), maybe_u64(), maybe_u64(), u64(),
                                         maybe_tool(), maybe_text()});
    }
    return p;
  }

  std::optional<ToolPair> maybe_tool() {
    if (coin()) return std::nullopt;
    return ToolPair(text(), coin() ? json::Value() : value(2));
  }

  json::Value value(int levels) {
    json::Value v = random_.value(levels);
    // Now and then as deep as an agent's message may nest one, which is deeper than a record
    // can hold in place.
    if (deep_ && below(4) == 0) {
      for (auto n = 100 + below(30); n--;) {
        json::Value outer = coin() ? json::Value::array({std::move(v)}) : json::Value::object({{"k", std::move(v)}});
        v = std::move(outer);
      }
    }
    return v;
  }
  std::string text() { return random_.text(); }
  // Now and then past the size from which a writer streams a text in.
  std::string maybe_long_text() {
    std::string t = text();
    if (long_replies_ && coin())
      while (t.size() < records::kSplicedTextBytes) t += text();
    return t;
  }
  std::optional<std::string> maybe_text() { return coin() ? std::optional<std::string>(text()) : std::nullopt; }
  std::filesystem::path path() { return "/" + text(); }
  std::uint64_t u64() { return random_.u64(); }
  std::optional<std::uint64_t> maybe_u64() { return coin() ? std::optional<std::uint64_t>(u64()) : std::nullopt; }
  double finite() { return random_.finite(); }
  bool coin() { return random_.coin(); }
  std::size_t below(std::size_t n) { return random_.below(n); }

  test::RandomJson random_;
  bool deep_ = false;
  bool long_replies_ = false;
};

TEST(SavedThreadProperty, RandomRecordsRoundTripAndPythonReadsTheSameValue) {
  Generator generate(20261216);
  test::TempDir dir;
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const SavedThread record = generate.thread();
    auto bytes = record.serialize();
    ASSERT_TRUE(bytes) << bytes.error;
    auto back = SavedThread::parse(*bytes.bytes);
    ASSERT_TRUE(back) << back.error;
    EXPECT_TRUE(*back.value == record);
    EXPECT_EQ(*back.value->serialize().bytes, *bytes.bytes);
    test::write_text(dir / (std::to_string(i) + ".json"), *bytes.bytes);
  }
  EXPECT_EQ(test::python_disagreements(dir.path()), "");

  // The check itself notices a text that Python would write differently.
  test::TempDir other;
  test::write_text(other / "spaced.json", "{\"a\": 1}");
  EXPECT_EQ(test::python_disagreements(other.path()), "spaced.json differs\n");
}

TEST(SavedThreadProperty, EveryRecordWrittenReadsBackWhateverItsValuesNest) {
  Generator generate(20261218, /*deep=*/true);
  int kept_as_text = 0;
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const SavedThread record = generate.thread();
    auto bytes = record.serialize();
    ASSERT_TRUE(bytes) << bytes.error;
    auto back = SavedThread::parse(*bytes.bytes);
    ASSERT_TRUE(back) << back.error;
    ASSERT_EQ(back.value->items.size(), record.items.size());
    // What fits stays a value; what does not comes back as its JSON text.
    for (std::size_t k = 0; k < record.items.size(); ++k) {
      const auto* written = std::get_if<SavedItem::Tool>(&record.items[k].kind);
      if (!written) continue;
      const auto& read = std::get<SavedItem::Tool>(back.value->items[k].kind);
      if (records::nests_deeper_than(written->input, records::kRecordDepth - 3)) {
        ++kept_as_text;
        ASSERT_TRUE(read.input.is_string());
        json::ReadOptions deep;
        deep.max_depth = 512;
        EXPECT_EQ(json::read(read.input.get<std::string>(), deep).value, written->input);
      } else {
        EXPECT_EQ(read.input, written->input);
      }
    }
    EXPECT_EQ(*back.value->serialize().bytes, *bytes.bytes);
  }
  EXPECT_GT(kept_as_text, 0);
}

// The bytes a writer streams (the record's bytes with its long texts left out, then put back
// in pieces) are exactly the bytes of the record written whole.
TEST(SavedThreadProperty, LongTextsStreamedInGiveTheBytesWrittenWhole) {
  Generator generate(20261219, false, /*long_replies=*/true);
  std::size_t spliced = 0;
  for (int i = 0; i < 60; ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const SavedThread record = generate.thread();
    const auto whole = record.serialize();
    ASSERT_TRUE(whole) << whole.error;
    std::string head;
    records::TextSplices splices;
    ASSERT_FALSE(record.serialize(head, &splices));
    std::string streamed;
    std::size_t at = 0;
    for (const auto& splice : splices) {
      EXPECT_GE(splice.text.size(), records::kSplicedTextBytes);
      streamed += head.substr(at, splice.at - at);
      json::put_escaped_pieces(splice.text, 4096, [&](std::string_view piece) { return streamed += piece, true; });
      at = splice.at;
    }
    streamed += head.substr(at);
    ASSERT_EQ(streamed, *whole.bytes);
    spliced += splices.size();
    // The long texts streamed are the record's own bytes, not copies.
    for (const auto& splice : splices) {
      const bool shared = std::any_of(record.items.begin(), record.items.end(), [&](const SavedItem& item) {
        const auto* a = std::get_if<SavedItem::Assistant>(&item.kind);
        const auto* t = std::get_if<SavedItem::Tool>(&item.kind);
        return (a && a->text.shares_bytes_with(splice.text)) ||
               (t && t->result && t->result->shares_bytes_with(splice.text));
      });
      EXPECT_TRUE(shared);
    }
  }
  EXPECT_GT(spliced, 10u);
}

// The record as the document reader reads it, offered the text as json::read offers it; none
// when it declines or is not offered the text.
std::optional<SavedThread> read_document(const std::string& text) {
  SavedThread record;
  bool taken = false;
  json::read_or_take(
      text, records::read_options(records::saved_thread_shape), json::shared_parser_limit,
      [&](const simdjson::dom::element& root) { return !take_document(root, record); }, taken);
  if (!taken) return std::nullopt;
  return record;
}

// What the padded read (the one the document reader serves) makes of `text`.
RecordResult<SavedThread> parse_padded(const std::string& text) {
  std::string padded;
  padded.reserve(text.size() + json::read_padding);
  padded = text;
  return SavedThread::parse_padded(padded);
}

// The padded read gives what the reader over a built value gives: the record or the error.
void expect_same_read(const std::string& text) {
  const auto by_value = SavedThread::parse(text);
  const auto padded = parse_padded(text);
  ASSERT_EQ(bool(padded), bool(by_value)) << by_value.error << padded.error;
  if (by_value)
    EXPECT_TRUE(*padded.value == *by_value.value);
  else
    EXPECT_EQ(padded.error, by_value.error);
}

TEST(SavedThreadDocument, ReadsEveryWrittenRecordAsTheValueReaderDoes) {
  Generator generate(20261229, /*deep=*/true);
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const SavedThread record = generate.thread();
    const std::string bytes = *record.serialize().bytes;
    const auto by_value = SavedThread::parse(bytes);
    ASSERT_TRUE(by_value) << by_value.error;
    const auto by_document = read_document(bytes);
    ASSERT_TRUE(by_document);
    EXPECT_TRUE(*by_document == *by_value.value);
    expect_same_read(bytes);
  }
}

TEST(SavedThreadDocument, AgreesWithTheValueReaderOnEveryEdge) {
  const std::string minimal = test::read_text(test::thread_fixtures("valid") / "minimal.json");
  // `document`: the document reader reads it; otherwise it declines or is never offered it.
  struct Case {
    const char* from;
    const char* to;
    bool document;
  };
  const Case cases[] = {
      {R"("created":0)", R"("created":18446744073709551615)", true},
      {R"("created":0)", R"("created":9223372036854775807)", true},
      {R"("created":0)", R"("created":-1)", false},
      {R"("created":0)", R"("created":-0)", false},
      {R"("created":0)", R"("created":1.0)", false},
      {R"("created":0)", R"("created":18446744073709551616)", false},
      {R"("created":0)", R"("created":"0")", false},
      {R"("total_cost":0.0)", R"("total_cost":3)", true},
      {R"("total_cost":0.0)", R"("total_cost":-2)", true},
      {R"("total_cost":0.0)", R"("total_cost":18446744073709551615)", true},
      {R"("total_cost":0.0)", R"("total_cost":-0.0)", false},
      {R"("total_cost":0.0)", R"("total_cost":1e-300)", true},
      {R"("total_cost":0.0)", R"("total_cost":null)", false},
      {R"("provider":"claude")", R"("provider":"pi")", true},
      {R"("provider":"claude")", R"("provider":"Claude")", false},
      {R"("title":"Minimal")", R"("title":"t\u00e9\ud83d\ude80\n")", true},
      {R"("title":"Minimal")", R"("title":null)", false},
      {R"("branch":null)", R"("branch":"main")", true},
      {R"("branch":null)", R"("branch":7)", false},
      {R"("unread":false)", R"("unread":null)", false},
      {R"("unread":false,)", "", true},
      {R"("id":"t-min",)", "", false},
      {R"("items":[])", R"("items":{})", false},
      {R"("queue":[])", R"("queue":[{"text":"a","attachments":["/x"]}])", true},
      {R"("queue":[])", R"("queue":[{"text":"a"}])", false},
      {R"("worktree":null)", R"("worktree":{"root":"/r","branch":"b","repo":"/q"})", true},
      {R"("worktree":null)", R"("worktree":{"root":"/r","branch":"b"})", false},
      {R"("items":[])", R"("items":[{"type":"notice","error":true,"text":"n"}])", true},
      {R"("items":[])", R"("items":[{"type":"notice","text":"n"}])", false},
      {"}", R"(,"delegation":null})", true},
      {"}", R"(,"delegation":{"parent":"p","delivered":true}})", true},
      {"}", R"(,"future":{"k":[1,{"k":2}]}})", true},
      {"}", R"(,"future":1,"future":2})", false},
      {"}", R"(,"id":"again"})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    std::string text = minimal;
    const std::size_t at = std::string_view(c.from) == "}" ? text.size() - 1 : text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::strlen(c.from), c.to);
    expect_same_read(text);
    if (c.document) {
      const auto by_value = SavedThread::parse(text);
      ASSERT_TRUE(by_value) << by_value.error;
      const auto by_document = read_document(text);
      ASSERT_TRUE(by_document);
      EXPECT_TRUE(*by_document == *by_value.value);
    }
  }
  // The whole corpus: the forms only read, not written, and the files refused included.
  for (const char* folder : {"valid", "readable", "invalid"})
    for (const auto& file : test::fixture_files(folder)) {
      SCOPED_TRACE(file.string());
      expect_same_read(test::read_text(file));
    }
}

}  // namespace
}  // namespace qc
