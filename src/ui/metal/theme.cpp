#include "ui/metal/theme.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QPalette>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QWindow>

#include "toolkit/root_view.h"
#include "ui/metal/metal_qml.h"
#include "ui/themes/palette.h"

namespace qc::metal {
namespace {

constexpr const char* kThemeProperty = "_qc_theme";
constexpr const char* kJobsProperty = "_qc_jobs";
constexpr const char* kGenerationProperty = "_qc_kit_generation";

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
}

}  // namespace

ThemeState::ThemeState(QObject* parent) : QObject(parent) {
  if (qGuiApp) {
    appearance_dark_ = system_appearance_dark();
    // Sees windows made after the theme was applied when they are first shown, and the
    // desktop's palette changes.
    qGuiApp->installEventFilter(this);
  }
}

ThemeState::~ThemeState() {
  if (qGuiApp) qGuiApp->removeEventFilter(this);
}

void ThemeState::set_settings(themes::ThemeSettings settings) {
  settings_ = std::move(settings);
  if (installed_) apply(appearance_dark_);
}

const Palette& ThemeState::palette() const {
  if (installed_) return *installed_;
  return kit_.dark ? graphite() : bone();
}

const Palette& ThemeState::resolve_palette(bool window_dark) const {
  return themes::choose_palette(settings_, window_dark);
}

bool ThemeState::apply(bool window_dark) {
  appearance_dark_ = window_dark;
  const Palette& chosen = resolve_palette(window_dark);
  if (installed_ == &chosen) return false;
  installed_ = &chosen;
  active_palette_object().set_palette(&chosen);
  kit_set_mode(kit_, chosen.dark);
  sync_kit_theme(kit_, chosen);
  ++generation_;
  push_kit_to_qt();
  emit paletteChanged();
  return true;
}

void ThemeState::follow_appearance() {
  following_ = true;
  if (qGuiApp) appearance_changed(QGuiApplication::palette());
}

bool ThemeState::appearance_changed(const QPalette& platform_palette) {
  return apply(appearance_is_dark(platform_palette));
}

PaletteObject& ThemeState::active_palette_object() {
  if (!active_) {
    active_ = new ActivePalette(&palette(), this);
    active_->setObjectName(QStringLiteral("ActivePalette"));
    QJSEngine::setObjectOwnership(active_, QJSEngine::CppOwnership);
  }
  return *active_;
}

bool ThemeState::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ApplicationPaletteChange && watched == qGuiApp) {
    // The desktop switched between light and dark while we run (or the palette changed
    // otherwise: apply does nothing when the palette it calls for is installed already).
    if (following_) appearance_changed(QGuiApplication::palette());
  } else if (event->type() == QEvent::Show && installed_) {
    auto* window = qobject_cast<QQuickWindow*>(watched);
    if (window && window->property(kGenerationProperty).toInt() != generation_) {
      push_to_window(window);
    } else if (window) {
      // The window had the kit's palette before its root view was loaded into it.
      if (toolkit::RootViewBase* root = toolkit::root_view(window)) root->set_palette(&palette());
    }
  }
  return false;
}

void ThemeState::push_to_window(QWindow* w) {
  if (auto* q = qobject_cast<QQuickWindow*>(w)) {
    push_palette_to_window(q, kit_qpalette(kit_));
    q->setProperty(kGenerationProperty, generation_);
    if (toolkit::RootViewBase* root = toolkit::root_view(q)) root->set_palette(&palette());
    q->update();
  } else {
    w->requestUpdate();
  }
}

// Hands the kit's theme to Qt: the application font, every Qt Quick window's palette and root
// view, then a redraw of every window. The application palette is left to the platform, so it
// keeps telling whether the desktop is light or dark.
void ThemeState::push_kit_to_qt() {
  if (!qGuiApp) return;
  QFont font(kit_.font_family);
  font.setPointSizeF(kit_.text_size * 72.0 / 96.0);
  QGuiApplication::setFont(font);
  for (QWindow* w : QGuiApplication::topLevelWindows()) push_to_window(w);
}

bool appearance_is_dark(const QPalette& p) {
  return p.color(QPalette::WindowText).lightnessF() > p.color(QPalette::Window).lightnessF();
}

bool system_appearance_dark() { return qGuiApp && appearance_is_dark(QGuiApplication::palette()); }

void provide_theme(QQmlEngine& engine, ThemeState& theme) {
  engine.setProperty(kThemeProperty, QVariant::fromValue<QObject*>(&theme));
}

ThemeState& theme_of(QQmlEngine* engine) {
  if (!engine) {
    static ThemeState detached;  // QML always names its engine; this only keeps the answer valid
    return detached;
  }
  auto* theme = qobject_cast<ThemeState*>(engine->property(kThemeProperty).value<QObject*>());
  if (!theme) {
    // A theme of the engine's own, gone with it.
    theme = new ThemeState(engine);
    provide_theme(*engine, *theme);
  }
  return *theme;
}

void provide_jobs(QQmlEngine& engine, jobs::Jobs& jobs) {
  engine.setProperty(kJobsProperty, QVariant::fromValue(static_cast<void*>(&jobs)));
}

jobs::Jobs* jobs_of(const QQmlEngine* engine) {
  return engine ? static_cast<jobs::Jobs*>(engine->property(kJobsProperty).value<void*>()) : nullptr;
}

}  // namespace qc::metal
