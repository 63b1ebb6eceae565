#include "modules/module_host.h"

#include <algorithm>

namespace qc::modules {

ModuleHost::~ModuleHost() {
  // Each object leaves the pool before it goes, so a later object's destructor never finds it.
  while (!owned_.empty()) {
    Owned last = owned_.back();
    owned_.pop_back();
    for (auto& [type, list] : objects_) list.erase(std::remove(list.begin(), list.end(), last.object), list.end());
    last.destroy(last.object);
  }
  objects_.clear();
  while (!modules_.empty()) modules_.pop_back();
}

void ModuleHost::add_module(std::unique_ptr<Module> module) {
  Module& m = *module;
  modules_.push_back(std::move(module));
  m.attach(*this);
}

std::vector<std::string_view> ModuleHost::module_names() const {
  std::vector<std::string_view> out;
  out.reserve(modules_.size());
  for (const auto& m : modules_) out.push_back(m->name());
  return out;
}

void ModuleHost::put(const std::type_info& type, void* object) { objects_[std::type_index(type)].push_back(object); }

void ModuleHost::take(const std::type_info& type, void* object) {
  auto it = objects_.find(std::type_index(type));
  if (it == objects_.end()) return;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

}  // namespace qc::modules
