// One collection over real folders: the order of sources, buckets and their session numbers,
// prices and Pi's own costs, the file listing and its time cut, and bad input that is skipped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <fstream>

#include "jobs/jobs.h"
#include "support/scoped_tz.h"
#include "support/temp_tree.h"
#include "usage/collect.h"
#include "usage/session_files.h"
#include "usage/usage_range.h"

namespace qc::usage {
namespace {

using agents::test::TempTree;

constexpr std::int64_t kNine = 1748768400;  // 2025-06-01T09:00:00Z

std::string iso(std::int64_t seconds) {
  const clock::LocalDateTime t = clock::shift_to_local({seconds, 0}, 0);
  return clock::format_local(t, "%Y-%m-%dT%H:%M:%SZ");
}

std::string claude(std::int64_t at, const std::string& model, std::uint64_t output, const std::string& session,
                   const std::string& id = "", std::uint64_t cache_read = 0) {
  std::string ids = id.empty() ? "" : R"("requestId":"r-)" + id + R"(",)";
  std::string message_id = id.empty() ? "" : R"("id":")" + id + R"(",)";
  return R"({"type":"assistant",)" + ids + R"("sessionId":")" + session + R"(","timestamp":")" + iso(at) +
         R"(","message":{)" + message_id + R"("model":")" + model + R"(","usage":{"input_tokens":10,"output_tokens":)" +
         std::to_string(output) + R"(,"cache_read_input_tokens":)" + std::to_string(cache_read) + "}}}\n";
}

std::string pi(std::int64_t at, const std::string& model, const std::string& cost = "") {
  return R"({"type":"message","timestamp":")" + iso(at) + R"(","message":{"role":"assistant","model":")" + model +
         R"(","usage":{"input":100,"output":50)" + cost + "}}}\n";
}

UsageRow row(std::string source, std::string model, std::int64_t at, std::optional<std::string> session,
             std::optional<CostVector> cost = std::nullopt, TokenCounts tokens = {1, 1, 0, 0}) {
  UsageRow r;
  r.source = std::move(source);
  r.model = std::move(model);
  r.at = {at, 0};
  r.session = std::move(session);
  r.cost = cost;
  r.tokens = tokens;
  return r;
}

TEST(UsageBuckets, HoursSourcesCostsAndSessionNumbers) {
  ::qc::test::ScopedTz tz("UTC0");
  UsageBuckets b;
  b.add(row("A", "claude-sonnet-4-6", kNine + 3599, "s1", std::nullopt, {1'000'000, 0, 0, 1'000'000}));
  b.add(row("A", "claude-sonnet-4-6", kNine + 10, "s1"));   // same hour: same bucket
  b.add(row("B", "claude-sonnet-4-6", kNine + 10, "s1"));   // other source: own bucket and session
  b.add(row("A", "unknown-model", kNine + 3600, "s1"));     // no price, no cost
  b.add(row("A", "unknown-model", kNine + 3700, "s2", CostVector{0.5, 0.25, 0, 0}));
  b.add(row("A", "claude-sonnet-4-6", kNine + 7200, "s1", CostVector{9, 0, 0, 0}, {0, 0, 0, 1'000'000}));
  b.add(row("A", "claude-sonnet-4-6", kNine - 3600, std::nullopt));
  const auto buckets = b.finish();
  ASSERT_EQ(buckets.size(), 5u);
  // By hour first, then source, then model.
  EXPECT_EQ(buckets[0].start.seconds, 8 * 3600);
  EXPECT_TRUE(buckets[0].sessions.empty());
  const UsageBucket& a9 = buckets[1];
  EXPECT_EQ(a9.source, "A");
  EXPECT_EQ(a9.tokens, (TokenCounts{1'000'001, 1, 0, 1'000'000}));
  ASSERT_TRUE(a9.cost);
  EXPECT_NEAR((*a9.cost)[0], 3.0 + 3e-6, 1e-12);
  EXPECT_NEAR((*a9.cost)[3], 0.3, 1e-12);
  EXPECT_NEAR(a9.cache_savings, 2.7, 1e-12);
  EXPECT_EQ(a9.sessions, (std::set<std::uint32_t>{0}));
  EXPECT_EQ(buckets[2].source, "B");
  EXPECT_EQ(buckets[2].sessions, (std::set<std::uint32_t>{1})) << "the same id in another source counts again";
  const UsageBucket& unpriced = buckets[3];
  EXPECT_EQ(unpriced.model, "unknown-model");
  ASSERT_TRUE(unpriced.cost) << "the later row's cost makes it present";
  EXPECT_EQ(*unpriced.cost, (CostVector{0.5, 0.25, 0, 0}));
  EXPECT_EQ(unpriced.cache_savings, 0);
  EXPECT_EQ(unpriced.sessions, (std::set<std::uint32_t>{0, 2}));
  const UsageBucket& own = buckets[4];
  EXPECT_EQ(own.start.seconds, 11 * 3600);
  EXPECT_EQ(*own.cost, (CostVector{9, 0, 0, 0})) << "a logged cost is kept";
  EXPECT_NEAR(own.cache_savings, 2.7, 1e-12) << "the savings still come from the table";
  EXPECT_EQ(own.sessions, (std::set<std::uint32_t>{0})) << "one session across hours keeps its number";

  UsageBuckets only_unpriced;
  only_unpriced.add(row("A", "gpt-5", kNine, std::nullopt));
  EXPECT_FALSE(only_unpriced.finish()[0].cost);
}

TEST(UsageBuckets, LaterRowsAbsorbedAsIfAddedInOrder) {
  ::qc::test::ScopedTz tz("UTC0");
  const std::vector<UsageRow> rows = {row("A", "m", kNine, "s1"), row("A", "m", kNine, "s2"), row("A", "n", kNine, "s3"),
                                      row("A", "m", kNine + 4000, "s2"), row("B", "m", kNine, "s1")};
  UsageBuckets whole, first, second;
  for (const auto& r : rows) whole.add(r);
  for (std::size_t i = 0; i < rows.size(); ++i) (i < 2 ? first : second).add(rows[i]);
  first.absorb(std::move(second));
  const auto a = whole.finish(), b = first.finish();
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].source + a[i].model, b[i].source + b[i].model);
    EXPECT_EQ(a[i].tokens, b[i].tokens);
    EXPECT_EQ(a[i].sessions, b[i].sessions) << "sessions are numbered as the rows came";
  }
}

TEST(UsageBuckets, LocalHoursFollowTheZone) {
  ::qc::test::ScopedTz tz(::qc::test::kCentralEurope);
  UsageBuckets b;
  // 2026-10-25 00:30 and 01:30 UTC are both 02:30 local (summer, then winter time).
  b.add(row("A", "m", 1792888200, std::nullopt));
  b.add(row("A", "m", 1792891800, std::nullopt));
  b.add(row("A", "m", 9'000'000'000'000, std::nullopt));  // the year 287,000: no local hour
  const auto buckets = b.finish();
  ASSERT_EQ(buckets.size(), 1u) << "the repeated hour is one local hour";
  EXPECT_EQ(buckets[0].start.seconds, 2 * 3600);
  EXPECT_EQ(buckets[0].tokens.input, 2u);
}

TEST(SessionFiles, ListingByNameAndTime) {
  TempTree tree;
  const std::string root = tree.dir("projects");
  tree.file("projects/a/one.jsonl", 0644, "");
  tree.file("projects/a/deep/two.jsonl", 0644, "");
  tree.file("projects/b/three.JSONL", 0644, "");
  tree.file("projects/b/four.jsonl.bak", 0644, "");
  tree.file("projects/b/.jsonl", 0644, "");
  tree.file("projects/old.jsonl", 0644, "");
  tree.link("projects/linked", tree.dir("elsewhere"));
  tree.file("elsewhere/hidden.jsonl", 0644, "");
  tree.link("projects/a/alias.jsonl", tree.path("projects/a/one.jsonl"));
  // What is no regular file is never listed: a reader would wait on a FIFO for ever, read a
  // device without end.
  ASSERT_EQ(::mkfifo(tree.path("projects/a/fifo.jsonl").c_str(), 0600), 0);
  tree.link("projects/a/zero.jsonl", "/dev/zero");
  tree.link("projects/a/folder.jsonl", tree.dir("projects/c"));
  const struct utimbuf old{1'000'000'000, 1'000'000'000};
  ::utime(tree.path("projects/old.jsonl").c_str(), &old);
  std::vector<std::string> names;
  for (const auto& f : list_session_files(root, {1'500'000'000, 0})) names.push_back(f.filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"alias.jsonl", "one.jsonl", "two.jsonl"}));
  EXPECT_TRUE(list_session_files(tree.path("missing"), {0, 0}).empty());
}

TEST(SessionFiles, ChunksPerThread) {
  struct Case {
    std::size_t files;
    unsigned processors;
    std::size_t threads, chunk, count;
  };
  const Case cases[] = {{1, 16, 8, 1, 1}, {100, 16, 8, 13, 8}, {100, 0, 4, 25, 4}, {7, 2, 2, 4, 2}, {0, 8, 8, 1, 0}};
  for (const Case& c : cases) {
    const ParseChunks p = parse_chunks(c.files, c.processors);
    EXPECT_EQ(p.threads, c.threads) << c.files;
    EXPECT_EQ(p.chunk, c.chunk) << c.files;
    EXPECT_EQ(p.count, c.count) << c.files;
  }
}

TEST(SessionFiles, LinesThroughTheBuffer) {
  TempTree tree;
  std::string text = std::string(kReadBuffer - 3, 'a') + "\nbb\n" + std::string(kReadBuffer + 10, 'c') + "\nlast";
  const std::string path = tree.file("f.jsonl", 0644, text);
  std::vector<std::size_t> sizes;
  ASSERT_TRUE(for_each_line(path, [&](std::string_view line) { sizes.push_back(line.size()); }));
  EXPECT_EQ(sizes, (std::vector<std::size_t>{kReadBuffer - 3, 2, kReadBuffer + 10, 4}));
  EXPECT_FALSE(for_each_line(tree.path("none.jsonl"), [](std::string_view) {}));
  // Neither opening nor reading waits, nor goes on, on what is not a regular file.
  ASSERT_EQ(::mkfifo(tree.path("fifo.jsonl").c_str(), 0600), 0);
  tree.link("zero.jsonl", "/dev/zero");
  for (const char* name : {"fifo.jsonl", "zero.jsonl"})
    EXPECT_FALSE(for_each_line(tree.path(name), [](std::string_view) {})) << name;
}

TEST(CollectUsage, SourcesInOrderWithDuplicatesAndBadInput) {
  ::qc::test::ScopedTz tz("UTC0");
  TempTree tree;
  const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch()).count() / 3600 * 3600;
  // Claude: one message logged three times (10, 250, 250 output tokens), a line of another
  // session, and every kind of bad line.
  std::string log = claude(now, "claude-sonnet-4-5", 10, "s1", "m1") + claude(now + 1, "claude-sonnet-4-5", 250, "s1", "m1") +
                    claude(now + 2, "claude-sonnet-4-5", 250, "s1", "m1");
  log += "{\"type\":\"assistant\",\"usage\" cut\n";
  log += std::string("\xff\xfe\"usage\"\"assistant\"\n");
  log += R"({"type":"assistant","timestamp":9223372036854775807,"message":{"model":"m","usage":{"output_tokens":5}}})" "\n";
  log += R"({"type":"assistant","timestamp":"-262144-01-01T00:00:00Z","message":{"model":"m","usage":{"output_tokens":5}}})" "\n";
  log += "\"usage\" \"assistant\" " + std::string(kMaxLine + 100, 'x') + "\n";  // too long: skipped unread
  log += claude(now - 200 * 86400, "claude-sonnet-4-5", 9, "old");           // before since
  tree.file("claude/projects/p/s1.jsonl", 0644, log);
  tree.file("claude/projects/p/s2.jsonl", 0644, claude(now + 60, "claude-haiku-4-5", 5, "s2", "m2"));
  tree.dir("claude/projects/locked");
  tree.file("claude/projects/locked/x.jsonl", 0644, claude(now, "claude-haiku-4-5", 5, "s9"));
  ::chmod(tree.path("claude/projects/locked").c_str(), 0);
  tree.file("claude2/projects/p/s1.jsonl", 0644, claude(now, "claude-sonnet-4-5", 250, "s1", "m1"));
  tree.file("pi/sessions/x/abc.jsonl", 0644,
            pi(now, "claude-sonnet-4-5", R"(,"cost":{"total":0.5})") + pi(now + 5, "gpt-5") + "not json\n");
  UsageSources sources;
  sources.claude = {{"Claude Rido", tree.path("claude")}, {"Work", tree.path("claude2")}, {"Empty", tree.path("nothing")}};
  sources.pi = {{"Pi", tree.path("pi")}, {"No sessions", tree.path("claude")}};
  jobs::Jobs jobs;
  const UsageReport report = collect_usage(sources, {now - 90 * 86400, 0}, jobs);
  ::chmod(tree.path("claude/projects/locked").c_str(), 0755);
  EXPECT_TRUE(report.errors.empty());
  std::vector<std::string> seen;
  for (const auto& b : report.rows)
    seen.push_back(b.source + "/" + b.model + "/" + std::to_string(b.tokens.output) + "/" + std::to_string(b.sessions.size()));
  std::sort(seen.begin(), seen.end());
  const bool root = ::geteuid() == 0;  // root reads the locked folder all the same
  std::vector<std::string> want = {"Claude Rido/claude-haiku-4-5/" + std::string(root ? "10/2" : "5/1"),
                                   "Claude Rido/claude-sonnet-4-5/250/1", "Pi/claude-sonnet-4-5/50/1", "Pi/gpt-5/50/1",
                                   "Work/claude-sonnet-4-5/250/1"};
  EXPECT_EQ(seen, want);
  for (const auto& b : report.rows)
    if (b.source == "Pi" && b.model == "claude-sonnet-4-5") {
      EXPECT_EQ(*b.cost, (CostVector{0.5, 0, 0, 0}));
      EXPECT_GT(b.cache_savings, -1);
    }
  EXPECT_NE(report.generated_at.day, 0);
}

TEST(CollectUsage, NoSourcesAtAll) {
  jobs::Jobs jobs;
  const UsageReport report = collect_usage({}, {0, 0}, jobs);
  EXPECT_TRUE(report.rows.empty());
  EXPECT_TRUE(report.errors.empty());
  EXPECT_GT(report.generated_at.day, 20000);
}

}  // namespace
}  // namespace qc::usage
