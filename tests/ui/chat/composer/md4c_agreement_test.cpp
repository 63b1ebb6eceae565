// The styling scan against md4c's parse of the same texts: where md4c puts text inside a
// heading, emphasis, strong emphasis, a code span, a fenced block or a link, the scan flags
// those bytes the same way (md4c's text callbacks point into the input, so bytes line up).
#include <gtest/gtest.h>

#include <md4c.h>

#include <string>
#include <vector>

#include "ui/themes/markdown_scan.h"

namespace qc::chat {
namespace {

namespace md = themes::md;

struct Walk {
  const char* input = nullptr;
  std::vector<std::uint16_t> stack{0};
  std::vector<std::pair<std::size_t, std::uint16_t>> expected;  // byte offset, flags it must carry
};

std::uint16_t flag_of_block(MD_BLOCKTYPE t, void* detail) {
  if (t == MD_BLOCK_H) return md::kHeading;
  if (t == MD_BLOCK_CODE && static_cast<MD_BLOCK_CODE_DETAIL*>(detail)->fence_char != 0) return md::kCodeBlock;
  return 0;
}
std::uint16_t flag_of_span(MD_SPANTYPE t) {
  switch (t) {
    case MD_SPAN_EM: return md::kEmphasis;
    case MD_SPAN_STRONG: return md::kStrong;
    case MD_SPAN_CODE: return md::kCode;
    case MD_SPAN_A: return md::kLink;
    default: return 0;
  }
}

std::vector<std::pair<std::size_t, std::uint16_t>> md4c_expectations(const std::string& text) {
  Walk w;
  w.input = text.data();
  MD_PARSER p{};
  p.flags = MD_FLAG_NOHTML;
  p.enter_block = [](MD_BLOCKTYPE t, void* d, void* u) {
    auto* w = static_cast<Walk*>(u);
    w->stack.push_back(w->stack.back() | flag_of_block(t, d));
    return 0;
  };
  p.leave_block = [](MD_BLOCKTYPE, void*, void* u) {
    static_cast<Walk*>(u)->stack.pop_back();
    return 0;
  };
  p.enter_span = [](MD_SPANTYPE t, void*, void* u) {
    auto* w = static_cast<Walk*>(u);
    w->stack.push_back(w->stack.back() | flag_of_span(t));
    return 0;
  };
  p.leave_span = [](MD_SPANTYPE, void*, void* u) {
    static_cast<Walk*>(u)->stack.pop_back();
    return 0;
  };
  p.text = [](MD_TEXTTYPE type, const MD_CHAR* t, MD_SIZE n, void* u) {
    auto* w = static_cast<Walk*>(u);
    if (type != MD_TEXT_NORMAL && type != MD_TEXT_CODE) return 0;
    const std::uint16_t f = w->stack.back();
    if (f == 0) return 0;
    for (MD_SIZE i = 0; i < n; ++i) {
      const char c = t[i];
      if (c == '\n') continue;
      w->expected.push_back({static_cast<std::size_t>(t - w->input) + i, f});
    }
    return 0;
  };
  md_parse(text.data(), static_cast<MD_SIZE>(text.size()), &p, &w);
  return w.expected;
}

std::vector<std::uint16_t> scan_flags(const std::string& text) {
  std::vector<std::uint16_t> flags(text.size(), 0);
  for (const auto& s : themes::markdown_style_flags(text))
    for (std::size_t i = s.start; i < s.end; ++i) flags[i] = s.flags;
  return flags;
}

TEST(ScanAgainstMd4c, HeadingsListsCodeFencesEmphasisAndLinks) {
  const char* texts[] = {
      "# Title",
      "## Title with *em* and **strong**",
      "plain *em* text",
      "plain **strong** text",
      "***both*** ends",
      "a `code span` here",
      "``code with ` tick``",
      "```\nfenced\ncode\n```",
      "~~~ info\nx = 1\n~~~",
      "- item with *em*",
      "1. first **b**\n2. second `c`",
      "a [link](http://example.com) b",
      "[*em link*](x)",
      "> quoted *em*",
      "*foo**bar*",
      "a*b*c",
      "snake_case_word and _em_",
      "para\n\n# Heading after\n\ntext",
  };
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    const std::string text = t;
    const auto flags = scan_flags(text);
    const auto expected = md4c_expectations(text);
    EXPECT_FALSE(expected.empty());
    for (const auto& [at, want] : expected) {
      ASSERT_LT(at, flags.size());
      EXPECT_EQ(flags[at] & want, want) << "byte " << at << " ('" << text[at] << "') flags " << flags[at]
                                        << " want " << want;
    }
  }
}

}  // namespace
}  // namespace qc::chat
