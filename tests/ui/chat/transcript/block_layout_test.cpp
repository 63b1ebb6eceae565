#include "ui/chat/transcript/block_layout.h"

#include <gtest/gtest.h>

#include <random>

namespace qc::transcript {
namespace {

// Heights set, changed, cut and grown at random, against the same sums taken block by block.
TEST(BlockLayout, TopsAndBlockAtAgreeWithASum) {
  std::mt19937 rng(7);
  BlockLayout layout;
  std::vector<double> ref;
  auto check = [&] {
    double top = 0;
    for (std::size_t i = 0; i < ref.size(); ++i) {
      ASSERT_NEAR(layout.top(i), top, 1e-6) << i;
      // The start of a block's slot, its middle and the last of its spacing belong to it.
      for (double y : {top, top + (ref[i] + layout.spacing()) / 2, top + ref[i] + layout.spacing() - 0.01}) {
        if (ref[i] + layout.spacing() > 0.02) {
          ASSERT_EQ(layout.block_at(y), i) << "y " << y;
        }
      }
      top += ref[i] + layout.spacing();
    }
    ASSERT_NEAR(layout.total(), ref.empty() ? 0 : top - layout.spacing(), 1e-6);
    if (!ref.empty()) {
      ASSERT_EQ(layout.block_at(top + 1000), ref.size() - 1);
    }
    ASSERT_EQ(layout.block_at(-5), 0u);
  };
  for (int round = 0; round < 60; ++round) {
    const std::size_t n = rng() % 300;
    layout.resize(n);
    ref.resize(n, 0);
    for (int k = 0; k < 200 && n > 0; ++k) {
      const std::size_t i = rng() % n;
      ref[i] = static_cast<double>(rng() % 400);
      layout.set_height(i, ref[i]);
    }
    if (round == 30) layout.set_spacing(3);
    check();
  }
}

TEST(BlockLayout, EstimatesGrowWithTextAndShrinkWithWidth) {
  BlockMetrics narrow, wide;
  narrow.width = 300;
  wide.width = 900;
  struct Case {
    MarkdownBlock block;
    bool grows_when_narrow;
  };
  MarkdownBlock para, code, rule;
  para.html = std::string(2000, 'a');
  code.kind = MarkdownBlock::Kind::Code;
  for (int i = 0; i < 50; ++i) code.code += "int x = " + std::to_string(i) + ";\n";
  rule.kind = MarkdownBlock::Kind::Rule;
  for (const auto& [block, grows] : {Case{para, true}, Case{code, false}, Case{rule, false}}) {
    const double n = estimate_block_height(brief_of(block), narrow), w = estimate_block_height(brief_of(block), wide);
    EXPECT_GT(w, 0);
    if (grows) EXPECT_GT(n, w);
    else EXPECT_EQ(n, w);
  }
  MarkdownBlock longer = para;
  longer.html += std::string(4000, 'b');
  EXPECT_GT(estimate_block_height(brief_of(longer), wide), estimate_block_height(brief_of(para), wide));
  // Fifty code lines are fifty lines high, whatever the width.
  EXPECT_GE(estimate_block_height(brief_of(code), wide), 50 * wide.code_line_height);
}

}  // namespace
}  // namespace qc::transcript
