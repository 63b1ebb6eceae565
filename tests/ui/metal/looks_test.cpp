// The looks and click logic of the design kit's elements, computed without a window.
#include <gtest/gtest.h>
#include <QProcess>
#include <algorithm>
#include <QStandardPaths>

#include "ui/metal/controls.h"
#include "ui/metal/metal_button.h"
#include "ui/metal/small_elements.h"
#include "ui/themes/palette.h"
#include "ui/themes/theme_list.h"

namespace qc::metal {
namespace {

using S = MetalButtonStyle;

struct LookCase {
  const char* name;
  S style;
  ButtonState state;
  FaceKind face;
  Hsla Palette::*top;
  const ShadowList Palette::*shadows;  // null: none
  Hsla Palette::*text;                 // null: white
  float opacity;
  bool clickable;
};

TEST(MetalButtonLook, FollowsTheStyleAndStateTables) {
  const ButtonState idle{}, hover{true}, press{true, true}, sel{false, false, true}, sel_hover{true, false, true},
      off{true, true, false, true}, sel_off{false, false, true, true};
  const LookCase cases[] = {
      {"default", S::Default, idle, FaceKind::Gradient, &Palette::button_top, &Palette::button_shadow,
       &Palette::text_primary, 1, true},
      {"default hover", S::Default, hover, FaceKind::Gradient, &Palette::button_top, &Palette::button_shadow,
       &Palette::text_primary, 1, true},
      {"default pressed", S::Default, press, FaceKind::Gradient, &Palette::button_pressed_top,
       &Palette::button_pressed_shadow, &Palette::text_primary, 1, true},
      {"primary", S::Primary, idle, FaceKind::Gradient, &Palette::primary_top, &Palette::primary_shadow,
       &Palette::primary_text, 1, true},
      {"primary pressed", S::Primary, press, FaceKind::Gradient, &Palette::primary_pressed_top,
       &Palette::primary_pressed_shadow, &Palette::primary_text, 1, true},
      {"primary selected", S::Primary, sel, FaceKind::Gradient, &Palette::button_pressed_top,
       &Palette::button_pressed_shadow, &Palette::text_primary, 1, true},
      {"danger", S::Danger, idle, FaceKind::Gradient, &Palette::danger_top, &Palette::danger_shadow, nullptr, 1, true},
      {"danger pressed", S::Danger, press, FaceKind::Gradient, &Palette::danger_pressed_top,
       &Palette::danger_pressed_shadow, nullptr, 1, true},
      {"ghost", S::Ghost, idle, FaceKind::None, nullptr, nullptr, &Palette::text_secondary, 1, true},
      {"ghost hover", S::Ghost, hover, FaceKind::Solid, &Palette::hover_veil, nullptr, &Palette::text_primary, 1, true},
      {"ghost pressed", S::Ghost, press, FaceKind::Gradient, &Palette::button_pressed_top,
       &Palette::button_pressed_shadow, &Palette::text_primary, 1, true},
      {"ghost selected", S::Ghost, sel, FaceKind::Gradient, &Palette::button_pressed_top,
       &Palette::button_pressed_shadow, &Palette::text_primary, 1, true},
      {"ghost selected hover", S::Ghost, sel_hover, FaceKind::Solid, &Palette::hover_veil,
       &Palette::button_pressed_shadow, &Palette::text_primary, 1, true},
      {"default disabled", S::Default, off, FaceKind::Gradient, &Palette::button_top, &Palette::button_shadow,
       &Palette::text_primary, 0.4f, false},
      {"ghost disabled", S::Ghost, off, FaceKind::None, nullptr, nullptr, &Palette::text_secondary, 0.4f, false},
      {"danger selected disabled", S::Danger, sel_off, FaceKind::Gradient, &Palette::button_pressed_top,
       &Palette::button_pressed_shadow, &Palette::text_primary, 0.4f, false},
  };
  for (const Palette* p : {&graphite(), &bone()}) {
    for (const LookCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (p->dark ? " graphite" : " bone"));
      const ButtonLook l = button_look(*p, c.style, c.state);
      EXPECT_EQ(l.face, c.face);
      if (c.top) {
        EXPECT_EQ(l.face_top, p->*c.top);
      }
      if (c.shadows) {
        ASSERT_NE(l.shadows, nullptr);
        EXPECT_EQ(*l.shadows, p->*c.shadows);
      } else {
        EXPECT_EQ(l.shadows, nullptr);
      }
      EXPECT_EQ(l.text, c.text ? p->*c.text : white());
      EXPECT_FLOAT_EQ(l.opacity, c.opacity);
      EXPECT_EQ(l.clickable, c.clickable);
      EXPECT_EQ(l.pointer, c.clickable);
      EXPECT_EQ(l.tooltip, c.clickable);
    }
  }
}

TEST(MetalButtonLook, PressedFaceKeepsItsBottomStopAndCaretColours) {
  const Palette& p = graphite();
  EXPECT_EQ(button_look(p, S::Danger, {true, true}).face_bottom, p.danger_pressed_bottom);
  EXPECT_EQ(button_look(p, S::Ghost, {}).caret, p.text_muted);
  EXPECT_EQ(button_look(p, S::Default, {}).caret, at_opacity(p.text_primary, 60));
  EXPECT_EQ(button_look(p, S::Danger, {}).caret, at_opacity(white(), 60));
}

TEST(MetalButtonLook, MeasuresPerSize) {
  struct {
    MetalButtonSize size;
    float h, pad, icon, font;
  } rows[] = {{MetalButtonSize::Regular, 32, 15, 16, 13},
              {MetalButtonSize::Compact, 26, 11, 14, 12},
              {MetalButtonSize::Small, 22, 8, 13, 12}};
  for (auto r : rows) {
    ButtonMeasures m = button_measures(r.size);
    EXPECT_EQ(m.height, r.h);
    EXPECT_EQ(m.padding, r.pad);
    EXPECT_EQ(m.icon_box, r.icon);
    EXPECT_EQ(m.font_size, r.font);
  }
}

TEST(Toggle, LooksAndRequests) {
  const Palette& p = bone();
  ToggleLook on = toggle_look(p, true), off = toggle_look(p, false);
  EXPECT_EQ(on.track_top, p.success_text);
  EXPECT_EQ(on.track_bottom, p.success);
  EXPECT_EQ(*on.track_shadows, p.button_pressed_shadow);
  EXPECT_EQ(off.track_top, p.well_top);
  EXPECT_EQ(*off.track_shadows, p.well_shadow);
  EXPECT_EQ(on.knob_x, 19);
  EXPECT_EQ(off.knob_x, 3);
  EXPECT_EQ(*on.knob_shadows, p.small_raised_shadow);
  // Two clicks before the caller re-renders both ask for the same value.
  EXPECT_FALSE(toggle_request(true));
  EXPECT_TRUE(toggle_request(false));
}

TEST(Segmented, SelectionAndLooks) {
  EXPECT_EQ(segment_selection({0, 1, 2}, 1), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(segment_selection({0, 1, 2}, 7), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(segment_selection({0, 1}, std::nullopt), (std::vector<bool>{false, false}));
  EXPECT_EQ(segment_selection({3, 3}, 3), (std::vector<bool>{true, true}));
  const Palette& p = graphite();
  SegmentLook sel = segment_look(p, true), other = segment_look(p, false);
  EXPECT_TRUE(sel.raised);
  EXPECT_EQ(sel.face_top, p.button_top);
  EXPECT_EQ(*sel.shadows, p.button_shadow);
  EXPECT_EQ(sel.text, p.text_primary);
  EXPECT_FALSE(other.raised);
  EXPECT_EQ(other.shadows, nullptr);
  EXPECT_EQ(other.text, p.text_muted);
  EXPECT_EQ(other.hover_text, p.text_primary);
  EXPECT_TRUE(other.pointer);
  EXPECT_NE(indexed_id("usage-tab", 0), indexed_id("usage-tab", 1));
}

TEST(ChoiceDropdown, TriggerLabelAndChecks) {
  const std::vector<DropdownChoice> diff = {{0, "Red & green (default)"}, {1, "Blue & orange"}};
  struct {
    const char* name;
    std::vector<DropdownChoice> choices;
    std::optional<int> current;
    std::optional<QString> label;
    QString trigger;
    std::vector<bool> checked;
  } cases[] = {
      {"match", {{0, "System default"}, {1, "12-hour"}, {2, "24-hour"}}, 2, {}, "24-hour", {false, false, true}},
      {"no match", {{0, "Expanded"}, {1, "Collapsed"}}, 5, {}, "", {false, false}},
      {"duplicate values", {{1, "A"}, {1, "B"}}, 1, {}, "A", {true, true}},
      {"labelled", diff, 0, QString("Red & green"), "Red & green", {true, false}},
      {"labelled, no match", diff, 9, QString("Blue & orange"), "Blue & orange", {false, false}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    DropdownView v = dropdown_view(c.choices, c.current, c.label);
    EXPECT_EQ(v.trigger_label, c.trigger);
    EXPECT_EQ(v.checked, c.checked);
  }
  EXPECT_EQ(dropdown_popover_id("time-format"), "dropdown-menu:time-format");
}

TEST(StatusLight, ColoursShadowsAndPulse) {
  const Palette& p = graphite();
  LedLook green = led_look(p, LedState::Green);
  EXPECT_EQ(green.core, *parse_hex("#d9ffe9"));
  EXPECT_EQ(green.rim, *parse_hex("#2fb673"));
  ASSERT_EQ(green.shadows.size(), 2u);
  EXPECT_EQ(green.shadows[0].spread, 0.5f);
  EXPECT_EQ(green.shadows[1].color, *parse_hex("#7beaae8c"));
  EXPECT_EQ(green.shadows[1].blur, 3);
  LedLook off = led_look(bone(), LedState::Off);
  EXPECT_EQ(off.core, bone().led_off_core);
  EXPECT_EQ(off.shadows, bone().led_off_shadow);

  EXPECT_NEAR(led_pulse_opacity(0.0), 0.675, 1e-5);
  EXPECT_NEAR(led_pulse_opacity(0.25), 1.0, 1e-5);
  EXPECT_NEAR(led_pulse_opacity(0.5), 0.675, 1e-5);
  EXPECT_NEAR(led_pulse_opacity(0.75), 0.35, 1e-5);
  // Drawn, the cycle never crosses the OpenGL renderer's opaque limit (0.999), where the light
  // would move between the opaque and the translucent batches; below the top it is the cycle's.
  double brightest = 0;
  for (int i = 0; i < 1000; ++i) {
    const double t = i / 1000.0;
    brightest = std::max(brightest, double(led_pulse_drawn_opacity(t)));
    if (led_pulse_opacity(t) < 0.99) {
      EXPECT_EQ(led_pulse_drawn_opacity(t), led_pulse_opacity(t)) << t;
    }
  }
  EXPECT_LE(brightest, 0.999 - 1e-4);
  EXPECT_GT(brightest, 0.99);

  // A light keeps its phase by id; another id starts its own cycle.
  PulseClock clock;
  auto t0 = PulseClock::Clock::now();
  using ms = std::chrono::milliseconds;
  EXPECT_EQ(clock.phase("working-led", t0), 0);
  EXPECT_NEAR(clock.phase("working-led", t0 + ms(400)), 0.25, 1e-9);
  EXPECT_EQ(clock.phase("browser-agent", t0 + ms(400)), 0);
  EXPECT_NEAR(clock.phase("working-led", t0 + ms(2000)), 0.25, 1e-9);
}

TEST(SmallLabels, CaptionsAndBadges) {
  EXPECT_EQ(caption_text(QString::fromUtf8("straße")), "STRASSE");
  EXPECT_EQ(caption_text("Esc"), "ESC");
  for (const Palette* p : {&graphite(), &bone()}) {
    EXPECT_EQ(count_badge_look(*p, 6).text, p->hue_orange);
    EXPECT_EQ(count_badge_look(*p, 7).text, p->hue_pink);
    const BadgeLook b = count_badge_look(*p, 5);
    EXPECT_EQ(b.text, p->hue_indigo);
    EXPECT_FLOAT_EQ(b.background.a, p->hue_indigo.a * (p->dark ? 0.2f : 0.13f));
  }
}

TEST(CopyCode, IdHashMatchesPythonSipHash13) {
  // CPython hashes bytes with SipHash-1-3; PYTHONHASHSEED=0 makes both keys zero.
  const QString python = QStandardPaths::findExecutable("python3");
  if (python.isEmpty()) GTEST_SKIP() << "python3 not found";
  const QString code = QString::fromUtf8("fn main() {\n    println!(\"héllo\");\n}\n");
  for (const QString& text : {QString(), code}) {
    QByteArray bytes = text.toUtf8();
    bytes.append(char(0xff));
    QProcess py;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PYTHONHASHSEED", "0");
    py.setProcessEnvironment(env);
    py.start(python, {"-c", "import sys; print(hash(bytes.fromhex(sys.argv[1])) & (2**64 - 1))",
                      QString::fromLatin1(bytes.toHex())});
    // A loaded machine can take long to start Python; only a hang fails.
    ASSERT_TRUE(py.waitForFinished(120000));
    const std::uint64_t expected = py.readAllStandardOutput().trimmed().toULongLong();
    EXPECT_EQ(copy_code_hash(text), expected);
  }
  EXPECT_EQ(copy_code_id(code), copy_code_id(QString(code)));
  EXPECT_NE(copy_code_id(code), copy_code_id(code + " "));
  EXPECT_TRUE(copy_code_id(code).startsWith("copy-code:"));
}

}  // namespace
}  // namespace qc::metal
