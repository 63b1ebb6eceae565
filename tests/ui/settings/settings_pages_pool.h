#pragma once
// The settings window's pages as the program registers them, in a test's own pool: the modules
// that bring settings pages, over the services the test adds to the pool.
#include <memory>

#include "modules/module_host.h"
#include "ui/settings/connections/connections_module.h"
#include "ui/settings/settings_module.h"
#include "ui/usage/usage_module.h"

namespace qc::test {

inline void add_settings_page_modules(modules::ModuleHost& pool) {
  pool.add_module(std::make_unique<ui::SettingsModule>());
  pool.add_module(std::make_unique<ui::connections::ConnectionsModule>());
  pool.add_module(std::make_unique<ui::usage::UsageModule>());
}

}  // namespace qc::test
