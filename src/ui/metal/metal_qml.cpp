#include "ui/metal/metal_qml.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <unordered_map>

#include "toolkit/menu_keys.h"
#include "ui/metal/controls.h"
#include "ui/metal/metal_button.h"
#include "ui/metal/qcolor_convert.h"
#include "ui/metal/shadow_list_value.h"
#include "ui/metal/small_elements.h"
#include "ui/metal/theme.h"
#include "ui/metal/theme_preview_layout.h"
#include "ui/themes/theme_list.h"

namespace qc::metal {
namespace {

QVariant shadows_or_empty(const ShadowList* list) { return list ? shadow_value(*list) : shadow_value(ShadowList{}); }

template <typename Color>
QVariant face_value(const Color& from, const Color& to, const ShadowList* shadows) {
  return QVariant::fromValue(BoxFace{to_qcolor(from), to_qcolor(to), shadows ? *shadows : ShadowList{}});
}

std::optional<int> optional_int(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return std::nullopt;
  bool ok = false;
  int i = v.toInt(&ok);
  return ok ? std::optional<int>(i) : std::nullopt;
}

std::vector<DropdownChoice> choices_of(const QVariantList& list) {
  std::vector<DropdownChoice> out;
  for (const QVariant& item : list) {
    const QVariantMap m = item.toMap();
    out.push_back({m.value(QStringLiteral("value")).toInt(), m.value(QStringLiteral("label")).toString()});
  }
  return out;
}

}  // namespace

ActivePalette* ActivePalette::create(QQmlEngine* engine, QJSEngine*) {
  auto* p = static_cast<ActivePalette*>(&theme_of(engine).active_palette_object());
  QJSEngine::setObjectOwnership(p, QJSEngine::CppOwnership);
  return p;
}

Metal* Metal::create(QQmlEngine* engine, QJSEngine*) { return new Metal(theme_of(engine), engine); }

const Palette& Metal::palette() const { return theme_.palette(); }

QVariantMap Metal::buttonMeasures(int size) const {
  const ButtonMeasures m = button_measures(MetalButtonSize(size));
  return {{QStringLiteral("height"), m.height},
          {QStringLiteral("padding"), m.padding},
          {QStringLiteral("iconBox"), m.icon_box},
          {QStringLiteral("fontSize"), m.font_size}};
}

QVariantMap Metal::buttonLook(int style, bool hovered, bool pressed, bool selected, bool disabled, int) const {
  const ButtonLook l = button_look(palette(), MetalButtonStyle(style), {hovered, pressed, selected, disabled});
  return {{QStringLiteral("face"), int(l.face)},
          {QStringLiteral("top"), to_qcolor(l.face_top)},
          {QStringLiteral("bottom"), to_qcolor(l.face_bottom)},
          {QStringLiteral("shadows"), shadows_or_empty(l.shadows)},
          {QStringLiteral("text"), to_qcolor(l.text)},
          {QStringLiteral("caret"), to_qcolor(l.caret)},
          {QStringLiteral("opacity"), l.opacity},
          {QStringLiteral("pointer"), l.pointer},
          {QStringLiteral("clickable"), l.clickable},
          {QStringLiteral("tooltip"), l.tooltip}};
}

QVariantMap Metal::ledLook(int state, int) const {
  const LedLook l = led_look(palette(), LedState(state));
  return {{QStringLiteral("core"), to_qcolor(l.core)},
          {QStringLiteral("rim"), to_qcolor(l.rim)},
          {QStringLiteral("shadows"), shadow_value(l.shadows)}};
}

qreal Metal::ledPulseOpacity(const QString& id) const {
  return led_pulse_drawn_opacity(pulse_clock().phase(id, PulseClock::Clock::now()));
}

QString Metal::captionText(const QString& text) const { return caption_text(text); }

QVariant Metal::pillShadows(int) const { return shadow_value(pill_shadows(palette())); }
QVariant Metal::dividerShadows(int) const { return shadow_value(divider_shadows(palette())); }

QVariantMap Metal::badgeLook(int index, int) const {
  const BadgeLook l = count_badge_look(palette(), std::size_t(std::max(index, 0)));
  return {{QStringLiteral("text"), to_qcolor(l.text)}, {QStringLiteral("background"), to_qcolor(l.background)}};
}

QJSValue Metal::toggleLook(bool on, int revision) const {
  QJSEngine* engine = qjsEngine(this);
  if (!engine) engine = qobject_cast<QJSEngine*>(parent());
  if (!engine) return {};
  ToggleLooks& c = toggle_looks_;
  if (c.palette != &palette() || c.revision != revision || c.on.isUndefined()) {
    const auto make = [this, engine](bool state) {
      const ToggleLook l = toggle_look(palette(), state);
      return engine->toScriptValue(QVariantMap{{QStringLiteral("knobX"), l.knob_x},
                                               {QStringLiteral("track"), face_value(l.track_top, l.track_bottom, l.track_shadows)},
                                               {QStringLiteral("knob"), face_value(l.knob_top, l.knob_bottom, l.knob_shadows)}});
    };
    c.palette = &palette();
    c.revision = revision;
    c.off = make(false);
    c.on = make(true);
  }
  return on ? c.on : c.off;
}

bool Metal::toggleRequest(bool shown) const { return toggle_request(shown); }

QVariantMap Metal::segmentLook(bool selected, int) const {
  const SegmentLook l = segment_look(palette(), selected);
  return {{QStringLiteral("raised"), l.raised},
          {QStringLiteral("top"), to_qcolor(l.face_top)},
          {QStringLiteral("bottom"), to_qcolor(l.face_bottom)},
          {QStringLiteral("shadows"), shadows_or_empty(l.shadows)},
          {QStringLiteral("text"), to_qcolor(l.text)},
          {QStringLiteral("hoverText"), to_qcolor(l.hover_text)},
          {QStringLiteral("pointer"), l.pointer}};
}

QVariantList Metal::segmentSelection(const QVariantList& choices, const QVariant& current) const {
  std::vector<int> values;
  for (const DropdownChoice& c : choices_of(choices)) values.push_back(c.value);
  QVariantList out;
  for (bool b : segment_selection(values, optional_int(current))) out.append(b);
  return out;
}

QVariantMap Metal::dropdownView(const QVariantList& choices, const QVariant& current, const QVariant& label) const {
  std::optional<QString> explicit_label;
  if (label.isValid() && !label.isNull()) explicit_label = label.toString();
  const DropdownView v = dropdown_view(choices_of(choices), optional_int(current), explicit_label);
  QVariantList checked;
  for (bool b : v.checked) checked.append(b);
  return {{QStringLiteral("triggerLabel"), v.trigger_label}, {QStringLiteral("checked"), checked}};
}

QString Metal::dropdownPopoverId(const QString& triggerId) const { return dropdown_popover_id(triggerId); }
qreal Metal::dropdownMenuMinWidth() const { return kDropdownMenuMinWidth; }
QString Metal::indexedId(const QString& name, int index) const { return indexed_id(name, std::uint64_t(index)); }

int Metal::menuStep(const QVariantList& usable, int current, int key) const {
  std::vector<bool> flags;
  flags.reserve(std::size_t(usable.size()));
  for (const QVariant& u : usable) flags.push_back(u.toBool());
  return toolkit::menu_step(flags, current, key);
}

bool Metal::menuWalkKey(int key) const { return toolkit::is_menu_walk_key(key); }

namespace {

// The entry Home, End, Page Up or Page Down highlights; -1 for another key.
int menu_jump(QObject* menu, int key) {
  if (!menu || (key != Qt::Key_Home && key != Qt::Key_End && key != Qt::Key_PageUp && key != Qt::Key_PageDown)) return -1;
  const int count = menu->property("count").toInt();
  std::vector<bool> usable;
  usable.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i) {
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
    // Separators and other items are passed over, as are disabled entries.
    usable.push_back(item && item->inherits("QQuickMenuItem") && item->isEnabled());
  }
  return toolkit::menu_step(usable, menu->property("currentIndex").toInt(), key);
}

// Sits on the menu's own item, which every key the menu does not take passes through on its way
// out of the menu.
class MenuJumpFilter : public QObject {
 public:
  explicit MenuJumpFilter(QObject* menu) : QObject(menu), menu_(menu) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    const int next = menu_jump(menu_, key->key());
    if (next < 0) return false;
    menu_->setProperty("currentIndex", next);
    key->accept();
    return true;
  }

 private:
  QObject* menu_;
};

}  // namespace

void Metal::walkMenu(QObject* menu) const {
  auto* content = menu ? menu->property("contentItem").value<QQuickItem*>() : nullptr;
  QQuickItem* popup_item = content ? content->parentItem() : nullptr;
  if (!popup_item) return;
  popup_item->installEventFilter(new MenuJumpFilter(menu));
}

QString Metal::copyCodeId(const QString& code) const { return copy_code_id(code); }

void Metal::copyText(const QString& text) const {
  if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

QString Metal::iconSource(const QString& name, const QColor& color) const {
  if (name.isEmpty()) return {};
  return QStringLiteral("image://icon/") + icon_image_id(name, color);
}

QVariantList Metal::themePreviewBoxes(PaletteObject* object, qreal width, qreal height, int) const {
  const Palette& p = object && object->palette() ? *object->palette() : palette();
  QVariantList out;
  for (const PreviewBox& b : layout_preview(themes::theme_preview(p), float(width), float(height))) {
    const QColor none = Qt::transparent;
    out.append(QVariantMap{{QStringLiteral("x"), b.x},
                           {QStringLiteral("y"), b.y},
                           {QStringLiteral("width"), b.width},
                           {QStringLiteral("height"), b.height},
                           {QStringLiteral("radius"), b.radius},
                           {QStringLiteral("color"), b.color ? to_qcolor(*b.color) : none},
                           {QStringLiteral("gradientFrom"), b.gradient ? to_qcolor(b.gradient->top) : none},
                           {QStringLiteral("gradientTo"), b.gradient ? to_qcolor(b.gradient->bottom) : none},
                           {QStringLiteral("shadows"), shadows_or_empty(b.shadow)}});
  }
  return out;
}

PaletteObject* Metal::themePalette(const QString& id, bool dark) {
  const QByteArray utf8 = id.toUtf8();
  const Palette* p = &themes::find_palette(std::string_view(utf8.constData(), size_t(utf8.size())), dark);
  auto& slot = palettes_[p];
  if (!slot) {
    slot = new PaletteObject(p, this);
    QJSEngine::setObjectOwnership(slot, QJSEngine::CppOwnership);
  }
  return slot;
}

}  // namespace qc::metal
