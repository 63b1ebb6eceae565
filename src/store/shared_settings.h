#pragma once
// The settings shared between linked machines, one row per row of the settings window, in the
// order the offer of a host's settings lists them; their keys are the 27 environment settings.

#include <span>
#include <string_view>
#include <vector>

namespace qc {

struct SharedSettingRow {
  std::string_view id;     // the settings window's row id
  std::string_view label;  // what the offer lists
  std::vector<std::string_view> keys;
};

std::span<const SharedSettingRow> shared_setting_rows();

}  // namespace qc
