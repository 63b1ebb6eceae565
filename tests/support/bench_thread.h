#pragma once
// A saved thread of the benchmarks' usual shape: turns of a prompt, a long answer, a tool call
// with its result and a turn end, `items` in all.

#include <cstdint>
#include <string>

#include "json/json.h"
#include "records/saved_thread.h"

namespace qc::test {

inline SavedThread bench_thread(std::size_t n, const std::string& project, std::size_t items) {
  SavedThread t;
  t.id = "bench-" + std::to_string(n);
  t.instance = "claude";
  t.title = "Thread " + std::to_string(n);
  t.project = project;
  t.cwd = project;
  t.created = 1000 + n;
  t.updated = 2000 + n;
  for (std::size_t i = 0; i < items; ++i) {
    switch (i % 4) {
      case 0: t.items.push_back({SavedItem::User{"Please look at file " + std::to_string(i) + " and fix it.", {}, 1}}); break;
      case 1: {
        std::string reply(1500, char('a' + i % 26));
        reply += "\n\nDone.";
        t.items.push_back({SavedItem::Assistant{std::move(reply)}});
        break;
      }
      case 2: {
        SavedItem::Tool tool;
        tool.id = "call-" + std::to_string(i);
        tool.name = "Read";
        tool.input = json::Value{{"file_path", "/src/file" + std::to_string(i) + ".cpp"}};
        tool.result = std::string(1200, 'r');
        tool.state = "done";
        t.items.push_back({tool});
        break;
      }
      default: t.items.push_back({SavedItem::TurnEnd{1200, 0.01, 3}}); break;
    }
  }
  return t;
}

}  // namespace qc::test
