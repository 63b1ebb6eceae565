// How much of a streamed reply is shown under "paragraphs", delta by delta.

#include <gtest/gtest.h>

#include <random>

#include "timeline/stream_reveal.h"

namespace qc {
namespace {

// The rule applied to the whole text at once, as a reference for the incremental scan.
std::size_t reveal_from_start(std::string_view text) {
  ParagraphReveal fresh;
  return fresh.advance(text);
}

TEST(ParagraphReveal, Table) {
  struct Row {
    const char* text;
    std::size_t shown;
  };
  const Row rows[] = {
      {"Para one.\n\nunfinis", 11},   // the paragraph and the blank line
      {"Para one.\n", 0},             // no blank line yet
      {"```\ncode\n", 0},             // an open fence shows nothing
      {"```\ncode\n```\n", 13},       // the closing line shows all of it
      {"```\ncode\n```python\n", 0},  // a tag inside an open fence does not close it
      {"```\ncode\n~~~\n", 0},        // tildes don't close a backtick fence
      {"~~~\ncode\n~~~\n", 13},       // but do close their own
      {"```\na\n\n````\n", 0},        // four backticks don't close; a blank line inside counts not
      {"```\na\n``````\n", 13},       // six do
      {"```\ncode\n```", 0},          // the closing line is not finished
      {"a\n  \t\nb\n\n", 9},          // white-space lines count as blank
      {"", 0},
  };
  for (const auto& row : rows) {
    ParagraphReveal r;
    EXPECT_EQ(r.advance(row.text), row.shown) << ::testing::PrintToString(std::string(row.text));
  }
}

TEST(ParagraphReveal, DeltaByDeltaEqualsTheWholeTextAtEveryStep) {
  const std::string reply =
      "Intro line.\n\nA list:\n- one\n- two\n\n```cpp\nint x = 1;\n\n```\nAfter the code.\n\n~~~\n```\n~~~\n\nEnd";
  std::mt19937 rng(7);
  for (int round = 0; round < 50; ++round) {
    ParagraphReveal incremental;
    std::string text;
    std::size_t at = 0;
    while (at < reply.size()) {
      const std::size_t n = std::min<std::size_t>(1 + rng() % 6, reply.size() - at);
      text += reply.substr(at, n);
      at += n;
      ASSERT_EQ(incremental.advance(text), reveal_from_start(text)) << "after " << at << " bytes";
    }
  }
}

TEST(ParagraphReveal, LongReplyInManyDeltas) {
  // 200 KB in 10,000 deltas ends where a scan of the whole text ends.
  ParagraphReveal r;
  std::string text;
  std::size_t last = 0;
  for (int i = 0; i < 10000; ++i) {
    text += (i % 10 == 9) ? std::string("line of text\n\n    ") : std::string("words words ");
    last = r.advance(text);
  }
  EXPECT_GT(last, 0u);
  EXPECT_LE(last, text.size());
  EXPECT_EQ(last, reveal_from_start(text));
}

}  // namespace
}  // namespace qc
