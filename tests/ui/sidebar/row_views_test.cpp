// What the sidebar's rows show, decided from their facts: the looks at rest and under the
// pointer, the settle actions and their labels, the markers, the badges' colours, and the list
// model's typed roles.
#include <gtest/gtest.h>

#include <QMetaProperty>

#include "ui/metal/palette_object.h"
#include "ui/sidebar/header_view.h"
#include "ui/sidebar/hover_facts.h"
#include "ui/sidebar/legacy_row_views.h"
#include "ui/sidebar/list_row_views.h"
#include "ui/sidebar/sidebar_rows.h"
#include "ui/sidebar/sidebar_sections.h"
#include "ui/sidebar/subagent_row_view.h"
#include "ui/sidebar/thread_row_view.h"

namespace qc::sidebar {
namespace {

// Every colour a row names must be one the palette has: a wrong name paints nothing.
Tone seen(const Tone& t) {
  if (t.role.isEmpty()) return t;
  const QMetaObject& palette = metal::PaletteObject::staticMetaObject;
  const int at = palette.indexOfProperty(t.role.toLatin1().constData());
  EXPECT_GE(at, 0) << t.role.toStdString();
  if (at >= 0) {
    EXPECT_EQ(palette.property(at).metaType(), QMetaType::fromType<QColor>()) << t.role.toStdString();
  }
  return t;
}

Tone none() { return {}; }

ThreadRowView dressed(ThreadRowView r) {
  dress_thread_row(r);
  for (const ThreadRowLook* l : {&r.rest, &r.hover}) seen(l->face);
  seen(r.title_tone);
  seen(r.raised_top);
  seen(r.raised_bottom);
  seen(r.status_badge.tone);
  seen(r.pr.tone);
  return r;
}

TEST(ThreadRowLook, OpacityFaceActionsAndMonogramAtRestAndUnderThePointer) {
  struct Case {
    const char* what;
    RowForm form;
    int status;
    bool quiet, selected, multi, armed, unsent;
    double opacity, hover_opacity;
    Tone face, hover_face;
    bool actions, hover_actions;
    double monogram, hover_monogram;
  };
  const Case cases[] = {
      {"plain full row", RowForm::Full, kNoStatus, false, false, false, false, false, 1, 1, none(), tone(u"hover_veil"),
       false, true, 1, 1},
      // A quiet working row fades until the pointer comes.
      {"quiet working", RowForm::Full, kWorking, true, false, false, false, false, 0.7, 1, none(), tone(u"hover_veil"),
       false, true, 1, 1},
      {"quiet but done", RowForm::Full, kDone, true, false, false, false, false, 1, 1, none(), tone(u"hover_veil"),
       false, true, 1, 1},
      {"compact quiet working", RowForm::Compact, kWorking, true, false, false, false, false, 1, 1, none(),
       tone(u"hover_veil"), false, true, 0.4, 1},
      // The raised card has no face of its own, with or without the pointer.
      {"selected", RowForm::Full, kNoStatus, false, true, false, false, false, 1, 1, none(), none(), false, true, 1, 1},
      {"one of several", RowForm::Compact, kNoStatus, false, false, true, false, false, 1, 1, none(), none(), false,
       true, 0.4, 1},
      {"selected compact", RowForm::Compact, kNoStatus, false, true, false, false, false, 1, 1, none(), none(), false,
       true, 1, 1},
      // An unsent draft tints the full row, stronger under the pointer; a compact row does not.
      {"unsent full", RowForm::Full, kNoStatus, false, false, false, false, true, 1, 1, tone(u"warning", 0.06),
       tone(u"warning", 0.12), false, true, 1, 1},
      {"unsent compact", RowForm::Compact, kNoStatus, false, false, false, false, true, 1, 1, none(),
       tone(u"hover_veil"), false, true, 0.4, 1},
      // The armed confirmation keeps the full row's actions in sight.
      {"armed full", RowForm::Full, kNoStatus, false, false, false, true, false, 1, 1, none(), tone(u"hover_veil"),
       true, true, 1, 1},
      {"snoozed", RowForm::CompactSnoozed, kNoStatus, false, false, false, false, false, 1, 1, none(),
       tone(u"hover_veil"), false, true, 0.4, 1},
  };
  for (const Case& c : cases) {
    ThreadRowView r;
    r.form = c.form;
    r.status = c.status;
    r.quiet = c.quiet;
    r.selected = c.selected;
    r.multi_selected = c.multi;
    r.armed = c.armed;
    r.unsent_draft = c.unsent;
    r = dressed(r);
    EXPECT_EQ(r.rest.opacity, c.opacity) << c.what;
    EXPECT_EQ(r.hover.opacity, c.hover_opacity) << c.what;
    EXPECT_EQ(r.rest.face, c.face) << c.what;
    EXPECT_EQ(r.hover.face, c.hover_face) << c.what;
    EXPECT_EQ(r.rest.actions, c.actions) << c.what;
    EXPECT_EQ(r.rest.resting, !c.actions) << c.what;
    EXPECT_EQ(r.hover.actions, c.hover_actions) << c.what;
    EXPECT_EQ(r.rest.monogram_opacity, c.monogram) << c.what;
    EXPECT_EQ(r.hover.monogram_opacity, c.hover_monogram) << c.what;
    EXPECT_EQ(r.raised, c.selected || c.multi) << c.what;
  }
}

TEST(ThreadRowLook, SelectionCardAndTitleToneByForm) {
  ThreadRowView active;
  active.selected = true;
  active = dressed(active);
  EXPECT_EQ(active.raised_top, tone(u"raised_top"));
  EXPECT_EQ(active.raised_bottom, tone(u"raised_bottom"));
  ThreadRowView multi;
  multi.multi_selected = true;
  multi = dressed(multi);
  EXPECT_EQ(multi.raised_top, tone(u"info_text", 0.14));
  EXPECT_EQ(multi.raised_bottom, tone(u"info_text", 0.08));

  struct Case {
    RowForm form;
    int status;
    bool quiet, selected;
    Tone title;
    int weight;
  };
  const Case cases[] = {
      {RowForm::Full, kNoStatus, true, false, tone(u"text_secondary"), 400},
      {RowForm::Full, kInput, false, false, tone(u"text_primary"), 500},
      {RowForm::Full, kWoke, false, false, tone(u"text_primary"), 500},
      {RowForm::Full, kDone, false, false, tone(u"text_primary"), 500},
      {RowForm::Full, kWorking, false, false, tone(u"text_primary", 0.9), 500},
      {RowForm::Compact, kWorking, false, true, tone(u"text_primary"), 400},
      {RowForm::Compact, kInput, true, false, tone(u"text_primary"), 400},
      {RowForm::CompactSettled, kDone, false, false, tone(u"text_muted"), 400},
      {RowForm::CompactSettled, kDone, true, false, tone(u"text_secondary", 0.7), 400},
      {RowForm::CompactSettled, kNoStatus, false, false, tone(u"text_secondary", 0.7), 400},
  };
  for (const Case& c : cases) {
    ThreadRowView r;
    r.form = c.form;
    r.status = c.status;
    r.quiet = c.quiet;
    r.selected = c.selected;
    r = dressed(r);
    EXPECT_EQ(r.title_tone, c.title) << int(c.form) << " " << c.status;
    EXPECT_EQ(r.title_weight, c.weight) << int(c.form) << " " << c.status;
  }
  ThreadRowView settled;
  settled.form = RowForm::CompactSettled;
  EXPECT_EQ(dressed(settled).title_group_opacity, 0.85);
  settled.selected = true;
  EXPECT_EQ(dressed(settled).title_group_opacity, 1);
}

// Which of the row's buttons its form offers, and the settle button's words.
TEST(ThreadRowLook, ActionsAndSettleLabelsByForm) {
  struct Case {
    RowForm form;
    bool armed, snooze_offered, unsent;
    bool snooze, settle;
    const char* label;
    const char* tooltip;
    int style;
    bool discard, wake, unsettle;
  };
  const Case cases[] = {
      {RowForm::Full, false, true, false, true, true, "Settle", "Settle thread", 3, false, false, false},
      {RowForm::Full, true, true, true, true, true, "Confirm", "Settle thread", 1, true, false, false},
      {RowForm::Full, false, false, false, false, true, "Settle", "Settle thread", 3, false, false, false},
      {RowForm::Compact, false, true, true, false, true, "", "", 3, false, false, false},
      {RowForm::CompactSnoozed, false, true, false, false, false, "", "", 3, false, true, false},
      {RowForm::CompactSettled, false, true, false, false, false, "", "", 3, false, false, true},
  };
  for (const Case& c : cases) {
    ThreadRowView r;
    r.form = c.form;
    r.armed = c.armed;
    r.snooze_offered = c.snooze_offered;
    r.unsent_draft = c.unsent;
    r = dressed(r);
    const auto what = std::to_string(int(c.form)) + (c.armed ? " armed" : "");
    EXPECT_EQ(r.full, c.form == RowForm::Full) << what;
    EXPECT_EQ(r.compact, c.form != RowForm::Full) << what;
    EXPECT_EQ(r.height, c.form == RowForm::Full ? 80 : 38) << what;
    EXPECT_EQ(r.snooze_shown, c.snooze) << what;
    EXPECT_EQ(r.settle_shown, c.settle) << what;
    EXPECT_EQ(r.settle_label, c.label) << what;
    EXPECT_EQ(r.settle_tooltip, c.tooltip) << what;
    EXPECT_EQ(r.settle_style, c.style) << what;
    EXPECT_EQ(r.discard_shown, c.discard) << what;
    EXPECT_EQ(r.wake_shown, c.wake) << what;
    EXPECT_EQ(r.unsettle_shown, c.unsettle) << what;
  }
}

TEST(ThreadRowLook, MarkersTrailingSlotAndHoverCard) {
  ThreadRowView local;
  local.machine = "devbox";
  local = dressed(local);
  EXPECT_TRUE(local.machine_shown);
  EXPECT_EQ(local.machine_icon, "icons/laptop.svg");
  EXPECT_FALSE(local.branch_shown || local.worktree_shown || local.server_shown || local.pr.shown);
  EXPECT_TRUE(local.age_shown);
  EXPECT_FALSE(local.hint_shown);

  ThreadRowView remote;
  remote.remote = true;
  remote.branch = "feature";
  remote.worktree_marker = true;
  remote.terminals = 2;
  remote.pr_number = 12;
  remote.pr_state = "MERGED";
  remote.hints = true;
  remote.place = 2;
  remote.badge = true;
  remote.status = kWorking;
  remote.status_label = "Working 5s";
  remote = dressed(remote);
  EXPECT_FALSE(remote.machine_shown);
  EXPECT_TRUE(remote.branch_shown && remote.worktree_shown && remote.server_shown);
  EXPECT_EQ(remote.terminals_tooltip, "2 terminal processes running");
  EXPECT_EQ(remote.pr.text, "#12");
  EXPECT_EQ(remote.hint, "Ctrl+3");
  EXPECT_FALSE(remote.age_shown || remote.countdown_shown);
  EXPECT_EQ(remote.status_badge.label, "Working 5s");

  ThreadRowView snoozed;
  snoozed.form = RowForm::CompactSnoozed;
  snoozed.trailing = "2h";
  snoozed = dressed(snoozed);
  EXPECT_TRUE(snoozed.countdown_shown);
  EXPECT_FALSE(snoozed.age_shown);

  // The card stays away while renaming and after a right press on the row; a renaming row is
  // not dragged.
  ThreadRowView renaming;
  renaming.renaming = true;
  renaming = dressed(renaming);
  EXPECT_FALSE(renaming.hover_card);
  EXPECT_FALSE(renaming.draggable);
  ThreadRowView asked;
  asked.context_menu = true;
  EXPECT_FALSE(dressed(asked).hover_card);
  ThreadRowView pending;
  pending.title_pending = true;
  EXPECT_EQ(dressed(pending).title_opacity, 0.55);
}

TEST(RowParts, StatusBadgesByStatus) {
  struct Case {
    int status;
    Tone tone;
    bool light;
    int led;
    bool pulse, woke;
  };
  const Case cases[] = {
      {kApproval, tone(u"warning_text"), true, 1, false, false},
      {kInput, tone(u"text_primary"), true, 1, true, false},
      {kWorking, tone(u"info_text"), true, 0, true, false},
      {kWaiting, tone(u"text_muted"), false, 1, false, false},
      {kLimited, tone(u"warning"), true, 1, false, false},
      {kFailed, tone(u"danger_text"), true, 2, false, false},
      {kWoke, tone(u"warning"), false, 1, false, true},
      {kDone, tone(u"success_text"), true, 0, false, false},
  };
  for (const Case& c : cases) {
    const StatusBadgeView b = status_badge(c.status, "label");
    seen(b.tone);
    EXPECT_EQ(b.tone, c.tone) << c.status;
    EXPECT_EQ(b.light, c.light) << c.status;
    EXPECT_EQ(b.led, c.led) << c.status;
    EXPECT_EQ(b.pulse, c.pulse) << c.status;
    EXPECT_EQ(b.woke, c.woke) << c.status;
    EXPECT_EQ(b.label, "label");
  }
}

TEST(RowParts, PullRequestsByState) {
  EXPECT_FALSE(pull_request_view(0, "OPEN").shown);
  struct Case {
    const char* state;
    const char* icon;
    Tone tone;
  };
  // Compared exactly: a state in other letters is an open request.
  const Case cases[] = {{"DRAFT", "icons/git-pull-request-draft.svg", tone(u"text_muted")},
                        {"MERGED", "icons/git-merge.svg", tone(u"info_text")},
                        {"CLOSED", "icons/git-pull-request-closed.svg", tone(u"danger_text")},
                        {"OPEN", "icons/git-pull-request-arrow.svg", tone(u"success_text")},
                        {"merged", "icons/git-pull-request-arrow.svg", tone(u"success_text")}};
  for (const Case& c : cases) {
    const PullRequestView v = pull_request_view(7, c.state);
    seen(v.tone);
    EXPECT_TRUE(v.shown);
    EXPECT_EQ(v.text, "#7");
    EXPECT_EQ(v.icon, c.icon) << c.state;
    EXPECT_EQ(v.tone, c.tone) << c.state;
  }
}

// The grouped row's trailing slot holds exactly one thing: the age, the hint, Archive or Confirm.
TEST(LegacyRowLook, TrailingSlotByPointerHintsAndConfirmation) {
  struct Case {
    bool armed, hints, hovered;
    bool age, hint, archive, confirm;
  };
  const Case cases[] = {
      {false, false, false, true, false, false, false}, {false, true, false, false, true, false, false},
      {false, true, true, false, false, true, false},   {false, false, true, false, false, true, false},
      {true, false, false, false, false, false, true},  {true, true, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    LegacyThreadView r;
    r.armed = c.armed;
    r.hints = c.hints;
    r.place = 0;
    dress_legacy_thread(r);
    const LegacyThreadLook& l = c.hovered ? r.hover : r.rest;
    seen(l.face);
    const auto what = std::to_string(c.armed) + std::to_string(c.hints) + std::to_string(c.hovered);
    EXPECT_EQ(l.age_shown, c.age) << what;
    EXPECT_EQ(l.hint_shown, c.hint) << what;
    EXPECT_EQ(l.archive_shown, c.archive) << what;
    EXPECT_EQ(l.confirm_shown, c.confirm) << what;
    EXPECT_EQ(l.face, c.hovered ? tone(u"hover_veil") : none()) << what;
  }
  LegacyThreadView working;
  working.status = kWorking;
  working.selected = true;
  dress_legacy_thread(working);
  EXPECT_TRUE(working.archive_disabled);
  EXPECT_EQ(working.hover.face, none());  // the raised card shows
  EXPECT_EQ(seen(working.title_tone), tone(u"text_primary"));
  LegacyThreadView idle;
  dress_legacy_thread(idle);
  EXPECT_FALSE(idle.archive_disabled);
  EXPECT_EQ(seen(idle.title_tone), tone(u"text_secondary"));
}

TEST(LegacyRowLook, GroupHeaderLightChevronRemoteAndNewThread) {
  struct Case {
    bool badge, remote, hovered;
    bool chevron, light, remote_mark, new_thread;
  };
  const Case cases[] = {
      {false, false, false, true, false, false, false},
      {true, false, false, false, true, false, false},
      {true, true, true, true, false, false, true},
      {false, true, false, true, false, true, false},
  };
  for (const Case& c : cases) {
    GroupRowView g;
    g.badge = c.badge;
    g.remote = c.remote;
    dress_group_row(g);
    const GroupLook& l = c.hovered ? g.hover : g.rest;
    seen(l.face);
    EXPECT_EQ(l.chevron_shown, c.chevron);
    EXPECT_EQ(l.light_shown, c.light);
    EXPECT_EQ(l.remote_shown, c.remote_mark);
    EXPECT_EQ(l.new_thread_shown, c.new_thread);
  }
  GroupRowView closed;
  closed.open = false;
  closed.detail = "2 projects";
  dress_group_row(closed);
  EXPECT_EQ(closed.chevron_icon, "icons/chevron-right.svg");
  EXPECT_TRUE(closed.detail_shown);
}

TEST(ListRowLook, DraftsShelvesHitsNotesSubagentsAndScopeChoices) {
  DraftRowView draft;
  dress_draft_row(draft);
  EXPECT_EQ(seen(draft.rest.face), tone(u"warning", 0.06));
  EXPECT_EQ(seen(draft.hover.face), tone(u"warning", 0.12));
  EXPECT_EQ(draft.rest.controls, 0);  // Discard only under the pointer
  EXPECT_EQ(draft.hover.controls, 1);
  draft.selected = true;
  draft.rest = draft.hover = {};
  dress_draft_row(draft);
  EXPECT_EQ(draft.rest.face, none());
  seen(draft.raised_top);

  ShelfRowView snoozed;
  snoozed.accent = true;
  snoozed.open = true;
  dress_shelf_row(snoozed);
  EXPECT_EQ(seen(snoozed.tone), tone(u"info_text"));
  EXPECT_EQ(seen(snoozed.line_tone), tone(u"info_text", 0.25));
  EXPECT_EQ(snoozed.chevron_rotation, 180);
  EXPECT_FALSE(snoozed.droppable);
  ShelfRowView settled;
  settled.drop_mode = 2;
  dress_shelf_row(settled);
  EXPECT_EQ(seen(settled.line_tone), tone(u"divider"));
  EXPECT_TRUE(settled.droppable);
  EXPECT_EQ(seen(settled.drop.face), tone(u"success", 0.15));

  HitRowView hit;
  hit.detail = "…a snippet";
  dress_hit_row(hit);
  EXPECT_TRUE(hit.detail_shown);
  EXPECT_EQ(seen(hit.hover.face), tone(u"hover_veil", 0.5));
  EXPECT_EQ(seen(hit.title_tone), tone(u"text_secondary"));
  hit.highlighted = true;
  dress_hit_row(hit);
  EXPECT_EQ(hit.rest.face, tone(u"hover_veil"));
  EXPECT_EQ(hit.title_tone, tone(u"text_primary"));

  const NoteRowView more = settled_more_note("Show 3 more");
  EXPECT_EQ(seen(more.hover.text), tone(u"text_primary"));
  EXPECT_EQ(seen(more.rest.text), tone(u"text_muted"));
  EXPECT_EQ(seen(group_more_note(1, "Show less").hover.face), tone(u"hover_veil"));
  EXPECT_TRUE(plain_note("No projects yet", true).button);

  ScopeChoice all;
  all.highlighted = true;
  dress_scope_choice(all, true);
  EXPECT_TRUE(all.folder_shown);
  EXPECT_FALSE(all.badge_shown || all.pill_shown || all.settings_shown);
  EXPECT_EQ(seen(all.face), tone(u"hover_veil"));
  ScopeChoice app;
  app.project = 0;
  app.label = "app";
  dress_scope_choice(app, true);
  EXPECT_TRUE(app.badge_shown && app.pill_shown && app.settings_shown);
  EXPECT_EQ(app.settings_tooltip, "Project settings for app");
  dress_scope_choice(app, false);
  EXPECT_FALSE(app.pill_shown);

  HoverFacts facts;
  facts.remote = true;
  facts.trouble = "Error occurred";
  facts.failed = true;
  dress_hover_facts(facts);
  EXPECT_EQ(facts.environment_icon, "icons/server.svg");
  EXPECT_EQ(seen(facts.trouble_tone), tone(u"danger_text"));
  EXPECT_FALSE(facts.branch_shown || facts.model_shown || facts.terminals_shown);
}

TEST(ListRows, EveryViewRoleAnswersATypedValueForEveryKind) {
  SidebarRows rows;
  std::vector<SidebarRow> list;
  auto add = [&](RowKind kind, const char* key, RowView view) {
    SidebarRow r;
    r.kind = kind;
    r.key = key;
    r.view = std::move(view);
    list.push_back(std::move(r));
  };
  add(RowKind::Draft, "draft:a", DraftRowView{});
  add(RowKind::Divider, "divider", std::monostate{});
  add(RowKind::Thread, "thread:b", ThreadRowView{});
  add(RowKind::Shelf, "settled-shelf", ShelfRowView{});
  add(RowKind::SearchHit, "hit:c", HitRowView{});
  add(RowKind::Subagent, "subagent:d", SubagentRowView{});
  add(RowKind::LegacyGroup, "legacy-group:e", GroupRowView{});
  add(RowKind::LegacyThread, "legacy-thread:f", LegacyThreadView{});
  add(RowKind::LegacyShowMore, "legacy-show-more:e", group_more_note(3, "Show more"));
  add(RowKind::Thread, "thread:g", ThreadRowView{});
  list.back().form = RowForm::CompactSettled;
  rows.apply(list);
  const auto names = rows.roleNames();
  const char* const kinds[] = {"draft",    "divider", "thread",       "shelf",      "hit",
                               "subagent", "group",   "legacyThread", "legacyMore", "compactThread"};
  for (int i = 0; i < rows.rowCount(); ++i) {
    const QModelIndex at = rows.index(i);
    for (auto it = names.begin(); it != names.end(); ++it) {
      const QVariant v = rows.data(at, it.key());
      ASSERT_TRUE(v.isValid()) << i << " " << it.value().toStdString();
      if (it.value() == "kind") {
        EXPECT_EQ(v.toString(), kinds[i]);
      } else if (it.value() != "rowKey") {
        EXPECT_TRUE(v.metaType().flags() & QMetaType::IsGadget) << it.value().toStdString();
      }
    }
  }
  // A row answers with its own view, and an empty one of the other kinds.
  const int note_role = names.key("note");
  EXPECT_EQ(rows.data(rows.index(8), note_role).value<NoteRowView>().group, 3);
  EXPECT_EQ(rows.data(rows.index(2), note_role).value<NoteRowView>().text, "");
}

}  // namespace
}  // namespace qc::sidebar
