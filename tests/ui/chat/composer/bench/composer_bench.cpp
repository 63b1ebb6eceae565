// bench_composer: a keystroke in a composer holding 1 MB of markdown, from the edit to the
// restyled blocks (the edited one and those its state reaches), against rescanning the whole
// text as a rescan-everything highlighter would; and the "@" candidates of a repository of 100,000 files.
// The goal is one frame (16 ms) per keystroke.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/chat/composer/composer_highlighter.h"
#include "ui/chat/composer/triggers.h"
#include "ui/themes/markdown_scan.h"
#include "ui/themes/palette.h"

namespace {

using namespace qc;

QString megabyte_of_markdown() {
  QString text;
  int i = 0;
  while (text.size() < 1'000'000) {
    text += QStringLiteral("## Section %1\n\nSome **strong** words, `code`, a [link](http://x.y/%1) and *em*.\n"
                           "- item %1\n```\nlog line %1 with [brackets] and * stars *\n```\n")
                .arg(i++);
  }
  return text;
}

void BM_KeystrokeIn1MB(benchmark::State& state) {
  QTextDocument doc;
  doc.setPlainText(megabyte_of_markdown());
  chat::ComposerHighlighter hl(&doc, metal::graphite());
  QCoreApplication::processEvents();
  QTextCursor c(doc.findBlockByNumber(doc.blockCount() / 2));
  c.movePosition(QTextCursor::EndOfBlock);
  bool insert = true;
  const auto first_pass = hl.blocks_styled();
  for (auto _ : state) {
    // Type a character, then take it back: each is one keystroke's edit and restyle.
    // (The editor's own layout, which reports the edit, is left out: only the restyle is timed.)
    if (insert)
      c.insertText(QStringLiteral("x"));
    else
      c.deletePreviousChar();
    insert = !insert;
    hl.rehighlightBlock(c.block());
    benchmark::DoNotOptimize(c.block().layout());
  }
  state.counters["blocks_per_key"] =
      benchmark::Counter(static_cast<double>(hl.blocks_styled() - first_pass), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KeystrokeIn1MB)->Unit(benchmark::kMicrosecond);

void BM_WholeTextRescan1MB(benchmark::State& state) {
  const std::string text = megabyte_of_markdown().toStdString();
  for (auto _ : state) benchmark::DoNotOptimize(themes::markdown_style_flags(text));
}
BENCHMARK(BM_WholeTextRescan1MB)->Unit(benchmark::kMillisecond);

void BM_MentionCandidates100k(benchmark::State& state) {
  std::vector<std::string> files;
  for (int i = 0; i < 100'000; ++i)
    files.push_back("src/module" + std::to_string(i % 300) + "/sub" + std::to_string(i % 17) + "/file_" +
                    std::to_string(i) + (i % 5 ? ".cpp" : ".h"));
  chat::TriggerSources sources{&files, nullptr, true};
  const std::string text = "look at @file_9999";
  for (auto _ : state) benchmark::DoNotOptimize(chat::active_trigger(text, text.size(), std::nullopt, sources));
}
BENCHMARK(BM_MentionCandidates100k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
