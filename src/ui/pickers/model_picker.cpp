#include "ui/pickers/model_picker.h"

#include <algorithm>

#include "catalog/catalog.h"
#include "session/session.h"
#include "toolkit/qstrings.h"

namespace qc::pickers {

namespace {
using toolkit::qs;


}  // namespace

PickerThread picker_thread(const Session& session) {
  // A thread still loading its items counts them from their summary.
  const ItemsSummary* on_disk = session.items_on_disk();
  return PickerThread{session.instance, session.model, session.items.size() + (on_disk ? on_disk->count : 0)};
}

ModelPicker::ModelPicker(catalog::Catalog& catalog, std::function<PickerThread()> thread,
                         std::function<bool(std::string_view)> is_hidden, QObject* parent)
    : QObject(parent), catalog_(catalog), thread_(std::move(thread)), is_hidden_(std::move(is_hidden)) {
  connect(&catalog_, &catalog::Catalog::changed, this, &ModelPicker::refresh);
  refresh();
}

ModelPicker::ModelPicker(catalog::Catalog& catalog, Session& session, std::function<bool(std::string_view)> is_hidden,
                         QObject* parent)
    : ModelPicker(catalog, [s = &session] { return picker_thread(*s); }, std::move(is_hidden), parent) {
  // A streaming session changes many times a second; the picker reads only its instance, its
  // model and whether the conversation started.
  connect(&session, &Session::changed, this, [this, s = &session] {
    const PickerThread now = picker_thread(*s);
    if (now.instance == shown_thread_.instance && now.model == shown_thread_.model &&
        (now.item_count > 0) == (shown_thread_.item_count > 0))
      return;
    refresh();
  });
}

void ModelPicker::refresh() {
  PickerCatalog catalog{catalog_.entries(), catalog_.favorites(), is_hidden_};
  shown_thread_ = thread_();
  view_ = build_picker_view(catalog, shown_thread_, state_);
  emit viewChanged();
}

void ModelPicker::reset_picker_for_session() {
  PickerCatalog catalog{catalog_.entries(), catalog_.favorites(), is_hidden_};
  const PickerThread thread = thread_();
  if (!resolve_favorites(catalog).empty()) {
    state_.selected_instance.reset();
  } else {
    state_.selected_instance = thread.instance;
  }
  const auto current = current_model_entry(catalog_.entries(), thread);
  state_.expanded_legacy.clear();
  if (current && current->legacy) state_.expanded_legacy.push_back(thread.instance);
  state_.search.clear();
  refresh();
  emit focusSearch();
}

void ModelPicker::select_instance(std::optional<std::string> instance) {
  state_.selected_instance = std::move(instance);
  refresh();
  emit focusSearch();
}

void ModelPicker::cycle_instance(bool forward) {
  const auto order = rail_order(catalog_.entries());
  auto at = std::find(order.begin(), order.end(), state_.selected_instance);
  std::size_t index = at == order.end() ? 0 : static_cast<std::size_t>(at - order.begin());
  index = forward ? (index + 1) % order.size() : (index + order.size() - 1) % order.size();
  state_.selected_instance = order[index];
  state_.search.clear();
  refresh();
  emit focusSearch();
}

void ModelPicker::toggle_legacy(const std::string& instance) {
  auto& open = state_.expanded_legacy;
  auto at = std::find(open.begin(), open.end(), instance);
  if (at != open.end()) {
    open.erase(at);
  } else {
    open.push_back(instance);
  }
  refresh();
}

void ModelPicker::choose(const catalog::ModelEntry& model) {
  emit modelChosen(qs(catalog::model_key(model)));
  if (on_choose) on_choose(model);
}

bool ModelPicker::on_key_down(int key, Qt::KeyboardModifiers modifiers) {
  const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
  const bool shift = modifiers.testFlag(Qt::ShiftModifier);
  if (ctrl && shift && (key == Qt::Key_Down || key == Qt::Key_Up)) {
    cycle_instance(key == Qt::Key_Down);
    return true;
  }
  if (ctrl && !shift && key >= Qt::Key_1 && key <= Qt::Key_9) {
    const PickerRow* row = view_.numbered(static_cast<std::size_t>(key - Qt::Key_0));
    if (!row || row->locked) return false;
    choose(row->entry);
    return true;
  }
  return false;
}

const PickerRow* ModelPicker::row_by_key(const std::string& key) const {
  for (const auto* list : {&view_.rows, &view_.legacy_rows})
    for (const auto& row : *list)
      if (row.key == key) return &row;
  return nullptr;
}

void ModelPicker::selectRail(const QString& id) {
  if (id == QLatin1String(kFavoritesRail.data(), static_cast<qsizetype>(kFavoritesRail.size()))) {
    select_instance(std::nullopt);
  } else {
    select_instance(id.toStdString());
  }
}

void ModelPicker::toggleLegacy() {
  if (state_.selected_instance) toggle_legacy(*state_.selected_instance);
}

void ModelPicker::chooseRow(const QString& key) {
  const PickerRow* row = row_by_key(key.toStdString());
  if (!row || row->locked) return;
  choose(row->entry);
}

void ModelPicker::toggleStar(const QString& key) {
  if (const PickerRow* row = row_by_key(key.toStdString())) {
    const catalog::ModelEntry entry = row->entry;  // the catalog's change rebuilds the rows
    catalog_.toggle_favorite_model(entry);
  }
}

bool ModelPicker::keyDown(int key, int modifiers) {
  return on_key_down(key, Qt::KeyboardModifiers(modifiers));
}

QString ModelPicker::search_text() const { return qs(state_.search); }

void ModelPicker::set_search_text(const QString& text) {
  const std::string value = text.toStdString();
  if (value == state_.search) return;
  state_.search = value;
  refresh();
}

QList<ModelRowView> ModelPicker::legacy_rows() const {
  return view_.legacy_open ? model_row_views(view_.legacy_rows) : QList<ModelRowView>{};
}

QString ModelPicker::notice() const { return view_.notice ? qs(*view_.notice) : QString(); }

}  // namespace qc::pickers
