#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ui/themes/builtin_themes.h"
#include "ui/themes/theme_choice.h"
#include "ui/themes/theme_list.h"

using namespace qc;
using metal::Hsla;
using metal::Palette;

namespace {

const themes::ThemeEntry* entry(std::string_view id) {
  for (const auto& e : themes::theme_list())
    if (e.id == id) return &e;
  return nullptr;
}

const Palette& theme(std::string_view id) {
  const auto* e = entry(id);
  EXPECT_NE(e, nullptr) << id;
  return e ? *e->palette : metal::graphite();
}

std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[65536];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  pclose(pipe);
  return out;
}

void expect_color(const Hsla& got, const nlohmann::json& want, const std::string& where) {
  const metal::Rgba c = metal::to_rgba(got);
  const float parts[4] = {c.r, c.g, c.b, c.a};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(parts[i], want[i].get<double>(), 1e-4) << where << " channel " << i;
  }
}

}  // namespace

// Every palette of the theme list against a separate derivation in Python (doubles, colorsys).
TEST(ThemeList, MatchesIndependentDerivation) {
  const std::string out = run("python3 " QC_THEMES_TEST_DIR "/derive_themes.py");
  ASSERT_FALSE(out.empty()) << "python3 derive_themes.py gave no output";
  const auto reference = nlohmann::json::parse(out);
  const auto list = themes::theme_list();
  ASSERT_EQ(reference.size(), list.size());
  for (std::size_t t = 0; t < list.size(); ++t) {
    const auto& want = reference[t];
    const Palette& p = *list[t].palette;
    const std::string id = want["id"].get<std::string>();
    ASSERT_EQ(list[t].id, id);
    EXPECT_EQ(p.dark, want["dark"].get<bool>()) << id;
    for (const auto& f : metal::palette_color_fields()) {
      const std::string name(f.name);
      expect_color(p.*f.member, want["colors"].at(name), id + "." + name);
    }
    for (const auto& f : metal::palette_shadow_fields()) {
      const std::string name(f.name);
      const auto& layers = want["shadows"].at(name);
      const auto& got = p.*f.member;
      ASSERT_EQ(got.size(), layers.size()) << id << "." << name;
      for (std::size_t i = 0; i < got.size(); ++i) {
        const std::string where = id + "." + name + "[" + std::to_string(i) + "]";
        const auto& w = layers[i];
        expect_color(got[i].color, w, where);
        EXPECT_NEAR(got[i].x, w[4].get<double>(), 1e-6) << where;
        EXPECT_NEAR(got[i].y, w[5].get<double>(), 1e-6) << where;
        EXPECT_NEAR(got[i].blur, w[6].get<double>(), 1e-6) << where;
        EXPECT_NEAR(got[i].spread, w[7].get<double>(), 1e-6) << where;
        EXPECT_EQ(got[i].inset, w[8].get<bool>()) << where;
      }
    }
  }
}

TEST(ThemeList, EntriesAndIdentity) {
  const auto list = themes::theme_list();
  ASSERT_EQ(list.size(), 23u);
  EXPECT_EQ(list[0].id, "graphite");
  EXPECT_EQ(list[0].name, "Graphite");
  EXPECT_EQ(list[0].palette, &metal::graphite());
  EXPECT_EQ(list[1].id, "bone");
  EXPECT_EQ(list[1].palette, &metal::bone());
  EXPECT_EQ(list[2].id, "tokyo-night");
  EXPECT_EQ(list[6].name, "Catppuccin Frappé");
  EXPECT_EQ(list[22].id, "solarized-light");
  int dark = 0;
  std::set<std::string_view> ids;
  std::set<const Palette*> palettes;
  for (const auto& e : list) {
    ids.insert(e.id);
    palettes.insert(e.palette);
    dark += e.palette->dark;
  }
  EXPECT_EQ(ids.size(), 23u);
  EXPECT_EQ(palettes.size(), 23u);
  EXPECT_EQ(dark, 15);  // Graphite and the 14 dark rows
  // Later calls hand out the very same palettes.
  EXPECT_EQ(themes::theme_list().data(), list.data());
  EXPECT_EQ(&metal::graphite(), &metal::graphite());
}

TEST(ThemeList, ConcurrentFirstUseBuildsOnce) {
  // The list may already be built by another test in this process; what matters is that
  // every caller sees the same, finished list.
  std::vector<const themes::ThemeEntry*> seen(4);
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back([&, i] { seen[i] = themes::theme_list().data(); });
  for (auto& t : threads) t.join();
  for (auto* s : seen) EXPECT_EQ(s, seen[0]);
}

TEST(ThemeList, FamiliesNameEveryThemeOnce) {
  const auto families = themes::theme_families();
  ASSERT_EQ(families.size(), 10u);
  EXPECT_EQ(families[0].name, "Quorline");
  EXPECT_EQ(families[7].name, "Rosé Pine");
  std::multiset<std::string_view> ids;
  for (const auto& f : families) {
    bool seen_dark = false;
    for (auto id : f.ids) {
      ids.insert(id);
      ASSERT_NE(entry(id), nullptr) << id;
      // Light ids come first within a family.
      if (entry(id)->palette->dark)
        seen_dark = true;
      else
        EXPECT_FALSE(seen_dark) << f.name << " lists light " << id << " after a dark one";
    }
  }
  EXPECT_EQ(ids.size(), 23u);
  for (const auto& e : themes::theme_list()) EXPECT_EQ(ids.count(e.id), 1u) << e.id;
  EXPECT_EQ(families[5].ids.size(), 1u);  // Nord has no light variant
  EXPECT_EQ(families[9].ids.size(), 1u);  // nor has Dracula
}

TEST(BuiltinPalettes, SharedFacts) {
  const Palette& g = metal::graphite();
  const Palette& b = metal::bone();
  EXPECT_TRUE(g.dark);
  EXPECT_FALSE(b.dark);
  EXPECT_EQ(g.danger_shadow, b.danger_shadow);
  EXPECT_EQ(g.danger_pressed_shadow, b.danger_pressed_shadow);
  EXPECT_EQ(g.text_dim, *metal::parse_hex("#8e8e93"));
  EXPECT_EQ(b.text_dim, g.text_dim);
  EXPECT_EQ(g.popover_shadow.size(), 8u);
  EXPECT_EQ(g.led_off_shadow.size(), 1u);
  EXPECT_TRUE(b.led_off_shadow[0].inset);
  EXPECT_EQ(metal::palette_color_fields().size(), 51u);
  EXPECT_EQ(metal::palette_shadow_fields().size(), 12u);
  EXPECT_EQ(metal::palette_color_fields().front().name, "window_bg");
  EXPECT_EQ(metal::palette_color_fields().back().name, "hue_indigo");
  EXPECT_EQ(metal::badge_hue(g, 7), g.hue_pink);
  for (const auto& f : metal::palette_shadow_fields()) {
    EXPECT_FALSE((g.*f.member).empty()) << f.name;
    EXPECT_FALSE((b.*f.member).empty()) << f.name;
  }
}

TEST(DerivePalette, NamedCases) {
  const Hsla white = metal::white();
  // github-dark: white beats the background_alt candidate on the green accent.
  EXPECT_EQ(theme("github-dark").primary_text, white);
  // dracula: the foreground already meets 4.5 and is kept; the light accent takes the candidate.
  const Palette& dracula = theme("dracula");
  EXPECT_EQ(dracula.text_primary, *metal::parse_hex("#f8f8f2"));
  EXPECT_EQ(dracula.primary_text, *metal::parse_hex("#21222c"));
  EXPECT_GT(dracula.text_muted.l, metal::parse_hex("#6272a4")->l);
  // one-light: the too-light muted text is darkened until it reaches 3.5 on every text background.
  const Palette& one_light = theme("one-light");
  EXPECT_LT(one_light.text_muted.l, metal::parse_hex("#a0a1a7")->l);
  for (Hsla bg :
       {one_light.window_bg, one_light.panel_top, one_light.panel_bottom, one_light.raised_top, one_light.well_top})
    EXPECT_GE(metal::contrast_ratio(one_light.text_muted, bg), 3.5f);
  // gruvbox-light's danger is dark enough already: the faces sit around it unchanged.
  const Hsla gruvbox_danger = *metal::parse_hex("#9d0006");
  EXPECT_FLOAT_EQ(theme("gruvbox-light").danger_top.l, gruvbox_danger.l + 0.04f);
  EXPECT_FLOAT_EQ(theme("gruvbox-light").danger_top.h, gruvbox_danger.h);
  // White text reaches 3.5 on every theme's danger base.
  for (const auto& row : themes::builtin_themes()) {
    const Palette& p = theme(row.id);
    const Hsla base = metal::with_lightness(p.danger_top, p.danger_top.l - 0.04f);
    EXPECT_GE(metal::contrast_ratio(white, base), 3.5f - 1e-4f) << row.id;
  }
}

TEST(DerivePalette, ButtonShadows) {
  for (const auto& row : themes::builtin_themes()) {
    const Palette& p = theme(row.id);
    if (row.dark) {
      // Pure black layers, independent of the button colour.
      EXPECT_EQ(p.primary_shadow, p.danger_shadow) << row.id;
      EXPECT_EQ(p.primary_pressed_shadow, p.danger_pressed_shadow) << row.id;
      EXPECT_EQ(metal::hex_rgba(p.primary_shadow[2].color), "#00000099");
      EXPECT_EQ(metal::hex_rgba(p.primary_shadow[3].color), "#00000059");
      EXPECT_EQ(metal::hex_rgba(p.primary_shadow[4].color), "#00000073");
      // Graphite's shadows are all grey, so dark rows keep them.
      EXPECT_EQ(p.popover_shadow, metal::graphite().popover_shadow);
    } else {
      EXPECT_NE(p.primary_shadow, p.danger_shadow) << row.id;
      EXPECT_NEAR(p.primary_shadow[2].color.h, metal::parse_hex(row.accent)->h, 0.01) << row.id;
    }
    ASSERT_EQ(p.primary_shadow.size(), 5u);
    ASSERT_EQ(p.primary_pressed_shadow.size(), 2u);
    EXPECT_TRUE(p.primary_pressed_shadow[0].inset);
    EXPECT_FLOAT_EQ(p.primary_shadow[4].blur, 12);
    EXPECT_FLOAT_EQ(p.primary_shadow[4].spread, -4);
  }
}

TEST(FindPalette, ByIdAndDarkness) {
  EXPECT_EQ(&themes::find_palette("nord", true), &theme("nord"));
  EXPECT_EQ(&themes::find_palette("github-light", false), &theme("github-light"));
  EXPECT_EQ(&themes::find_palette("graphite", true), &metal::graphite());
  // The wrong side, an unknown id, or an id in other letter case fall back to the side's built-in.
  EXPECT_EQ(&themes::find_palette("nord", false), &metal::bone());
  EXPECT_EQ(&themes::find_palette("bone", true), &metal::graphite());
  EXPECT_EQ(&themes::find_palette("Nord", true), &metal::graphite());
  EXPECT_EQ(&themes::find_palette("", false), &metal::bone());
}

TEST(ChoosePalette, ModesAndWindowAppearance) {
  using themes::ThemeSettings;
  const ThemeSettings defaults;
  EXPECT_EQ(&themes::choose_palette(defaults, false), &metal::bone());
  EXPECT_EQ(&themes::choose_palette(defaults, true), &metal::graphite());

  const ThemeSettings system{"github-light", "system", "tokyo-night"};
  EXPECT_EQ(&themes::choose_palette(system, true), &theme("tokyo-night"));
  EXPECT_EQ(&themes::choose_palette(system, false), &theme("github-light"));
  // Same inputs, same object: the caller can skip reinstalling.
  EXPECT_EQ(&themes::choose_palette(system, false), &themes::choose_palette(system, false));

  const ThemeSettings light{"github-light", "light", "tokyo-night"};
  EXPECT_EQ(&themes::choose_palette(light, true), &theme("github-light"));
  const ThemeSettings dark{"github-light", "dark", "tokyo-night"};
  EXPECT_EQ(&themes::choose_palette(dark, false), &theme("tokyo-night"));

  EXPECT_EQ(&themes::choose_palette({"bone", "dark", "bone"}, false), &metal::graphite());
  EXPECT_EQ(&themes::choose_palette({"no-such-theme", "light", "graphite"}, true), &metal::bone());
}
