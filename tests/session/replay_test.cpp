// Recorded output of the real agents (scripts/record-session-fixtures.sh) replayed into a
// session: the timeline, the trail of statuses and the lines written back match the goldens.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "agents/core/agent_event.h"
#include "agents/launch/agent_backends.h"
#include "session/support/session_fixture.h"

namespace qc {
namespace {

std::filesystem::path fixtures_dir() {
  const char* source = std::getenv("QC_SOURCE_DIR");
#ifdef QC_TEST_SOURCE_DIR
  if (!source || !*source) source = QC_TEST_SOURCE_DIR;
#endif
  return std::filesystem::path(source ? source : ".") / "tests/session/fixtures";
}

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

// Times of the replay are today's, not the recording's.
SavedItem without_times(SavedItem item) {
  if (auto* u = std::get_if<SavedItem::User>(&item.kind)) u->at = 0;
  if (auto* e = std::get_if<SavedItem::TurnEnd>(&item.kind)) e->at = e->duration_ms = 0;
  if (auto* t = std::get_if<SavedItem::Tool>(&item.kind); t && t->subagent) {
    t->subagent->started = 0;
    if (t->subagent->finished) t->subagent->finished = 0;
  }
  return item;
}

// The user of the replay allows every tool, picks the first option of every question.
void answer_what_is_asked(Session& s) {
  for (std::size_t i = 0; i < s.items.size(); ++i) {
    if (auto* q = s.items[i].as<item::Question>(); q && !q->answer) s.choose_question_option(i, 0);
    auto* t = s.items[i].as<item::Tool>();
    if (!t || !t->permission || t->permission->permission != PermissionState::Pending) continue;
    if (t->questions) {
      for (std::size_t n = 0; n < t->questions->questions.size(); ++n) {
        s.toggle_question_option(i, 0);
        s.advance_question(i);
      }
    } else {
      s.answer_permission(i, PermissionDecision::Allow);
    }
  }
}

// Each recorded fixture, once as Values and once read as the launch reads the agent's lines (the
// kind's line reader takes its hot messages): the same goldens either way.
struct ReplayCase {
  const char* name;
  bool as_launch_reads;
  friend void PrintTo(const ReplayCase& c, std::ostream* out) {
    *out << c.name << (c.as_launch_reads ? " as the launch reads it" : "");
  }
};

class Replay : public test::SessionFixture, public ::testing::WithParamInterface<ReplayCase> {
 protected:
  void compare(const std::string& name, const std::string& actual) {
    const auto path = fixtures_dir() / name;
    if (const char* update = std::getenv("QC_UPDATE_GOLDENS"); update && *update) {
      std::ofstream(path, std::ios::binary) << actual;
      return;
    }
    EXPECT_EQ(actual, read_text(path)) << "golden " << path << " (scripts/record-session-fixtures.sh writes it)";
  }
};

TEST_P(Replay, TimelineStatusesAndAnswersMatchTheGoldens) {
  const std::string name = GetParam().name;
  std::ifstream in(fixtures_dir() / (name + ".jsonl"));
  ASSERT_TRUE(in) << "no fixture " << name;
  const Provider provider = name.starts_with("claude") ? Provider::Claude : Provider::Pi;
  const agents::LineReader reader = GetParam().as_launch_reads ? agents::backend(provider).line_reader() : nullptr;
  std::size_t read_by_reader = 0;
  auto s = make(provider);
  s->status = SessionStatus::Starting;
  std::string statuses(wire_name(s->status));
  std::set<std::string> kinds;
  std::string line;
  while (std::getline(in, line)) {
    json::Value v = test::parse(line);
    agents::AgentEvent event;
    if (v.contains("json")) {
      if (reader) {
        auto read = agents::agent_stdout_event(json::write_compact(v["json"]), 0, reader);
        ASSERT_TRUE(read);
        read_by_reader += read->kind == agents::AgentEvent::Kind::Read;
        event = std::move(*read);
      } else {
        event = agents::AgentEvent::json_value(v["json"]);
      }
      std::string kind = v["json"].value("type", std::string("?"));
      if (v["json"].contains("subtype") && v["json"]["subtype"].is_string())
        kind += "/" + v["json"]["subtype"].get<std::string>();
      kinds.insert(kind);
    } else if (v.contains("line")) {
      event = agents::AgentEvent::text_line(v["line"].get<std::string>());
    } else {
      event =
          agents::AgentEvent::exited(v["exited"].is_null() ? std::nullopt : std::optional<int>(v["exited"].get<int>()));
    }
    const auto before = s->status;
    std::vector<agents::AgentEvent> batch;
    batch.push_back(std::move(event));
    s->apply_events(std::move(batch));
    answer_what_is_asked(*s);
    if (s->status != before) statuses += std::string(" ") + std::string(wire_name(s->status));
  }
  std::string timeline;
  for (const auto& item : s->items) timeline += without_times(item_to_saved(item)).serialize() + "\n";
  std::string answers;
  for (const auto& w : *written) answers += json::write_compact(w) + "\n";
  // Claude's recordings stream text and run tools: its reader must have taken some of them.
  if (reader) {
    EXPECT_GT(read_by_reader, 0u);
  }
  compare(name + ".timeline", timeline);
  compare(name + ".statuses", statuses + "\n");
  compare(name + ".stdin.jsonl", answers);
  std::string seen;
  for (const auto& k : kinds) seen += k + " ";
  std::cout << name << " message kinds: " << seen << "\n";
}

INSTANTIATE_TEST_SUITE_P(RealAgents, Replay,
                         ::testing::Values(ReplayCase{"claude", false}, ReplayCase{"claude", true},
                                           ReplayCase{"claude-task", false}, ReplayCase{"claude-task", true},
                                           ReplayCase{"pi-0.74", false}, ReplayCase{"pi-current", false}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n + (info.param.as_launch_reads ? "_AsTheLaunchReadsIt" : "");
                         });

}  // namespace
}  // namespace qc
