#include "ui/metal/theme.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QPalette>
#include <QQuickWindow>
#include <QWindow>

#include "ui/metal/metal_qml.h"
#include "ui/themes/palette.h"

namespace qc::metal {
namespace {

struct ThemeState {
  ThemeSettingsReader reader;
  const Palette* installed = nullptr;
  KitTheme kit = kit_base_theme(false);
  int generation = 0;
};

ThemeState& state() {
  static ThemeState s;
  return s;
}

// Qt Quick Controls take their colours from the window's palette (the style's own defaults
// win over the application palette), so each Qt Quick window gets the kit's palette.
void push_palette_to_window(QQuickWindow* window, const QPalette& palette) {
  auto* target = window->property("palette").value<QObject*>();
  if (!target) return;
  const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
  const std::pair<const char*, QPalette::ColorGroup> groups[] = {
      {"active", QPalette::Active}, {"inactive", QPalette::Inactive}, {"disabled", QPalette::Disabled}};
  for (const auto& [name, group] : groups) {
    auto* colors = target->property(name).value<QObject*>();
    if (!colors) continue;
    for (int i = 0; i < roles.keyCount(); ++i) {
      const auto role = QPalette::ColorRole(roles.value(i));
      if (role == QPalette::NoRole || role >= QPalette::NColorRoles) continue;
      QByteArray property = roles.key(i);
      property[0] = char(QChar::toLower(uint(property[0])));
      if (colors->metaObject()->indexOfProperty(property.constData()) < 0) continue;
      colors->setProperty(property.constData(), palette.color(group, role));
    }
  }
  window->setProperty("_qc_kit_generation", state().generation);
}

// Windows made after the theme was applied get the kit's palette when they are first shown.
class NewWindowWatcher : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* window = qobject_cast<QQuickWindow*>(watched);
      if (window && state().installed && window->property("_qc_kit_generation").toInt() != state().generation)
        push_palette_to_window(window, kit_qpalette(state().kit));
    }
    return false;
  }
};

// Hands the kit's theme to Qt: the application font, every Qt Quick window's palette, then a
// redraw of every window. The application palette is left to the platform, so it keeps
// telling whether the desktop is light or dark.
void push_kit_to_qt(const KitTheme& kit) {
  if (!qGuiApp) return;
  static NewWindowWatcher* watcher = [] {
    auto* w = new NewWindowWatcher(qGuiApp);
    qGuiApp->installEventFilter(w);
    return w;
  }();
  (void)watcher;
  const QPalette palette = kit_qpalette(kit);
  QFont font(kit.font_family);
  font.setPointSizeF(kit.text_size * 72.0 / 96.0);
  QGuiApplication::setFont(font);
  for (QWindow* w : QGuiApplication::topLevelWindows()) {
    if (auto* q = qobject_cast<QQuickWindow*>(w)) {
      push_palette_to_window(q, palette);
      q->update();
    } else {
      w->requestUpdate();
    }
  }
}

}  // namespace

void set_theme_settings_reader(ThemeSettingsReader reader) { state().reader = std::move(reader); }

const Palette& palette() {
  const ThemeState& s = state();
  if (s.installed) return *s.installed;
  return s.kit.dark ? graphite() : bone();
}

const Palette& resolve_palette(bool window_dark) {
  const ThemeState& s = state();
  themes::ThemeSettings settings = s.reader ? s.reader() : themes::ThemeSettings{};
  return themes::choose_palette(settings, window_dark);
}

bool apply_theme(bool window_dark) {
  const Palette& chosen = resolve_palette(window_dark);
  ThemeState& s = state();
  if (s.installed == &chosen) return false;
  s.installed = &chosen;
  active_palette_object().set_palette(&chosen);
  kit_set_mode(s.kit, chosen.dark);
  sync_kit_theme(s.kit, chosen);
  ++s.generation;
  push_kit_to_qt(s.kit);
  return true;
}

bool system_appearance_dark() {
  if (!qGuiApp) return false;
  const QPalette p = QGuiApplication::palette();
  return p.color(QPalette::WindowText).lightnessF() > p.color(QPalette::Window).lightnessF();
}

bool apply_theme(const QWindow*) { return apply_theme(system_appearance_dark()); }

const Palette* installed_palette() { return state().installed; }
const KitTheme& kit_theme() { return state().kit; }
int kit_theme_generation() { return state().generation; }

PaletteObject& active_palette_object() {
  // Lives until exit like the palettes it shows; QML is told it owns nothing here.
  static ActivePalette* object = [] {
    auto* o = new ActivePalette(nullptr, nullptr);
    o->setObjectName(QStringLiteral("ActivePalette"));
    return o;
  }();
  if (!object->palette()) object->set_palette(&palette());
  return *object;
}

}  // namespace qc::metal
