#pragma once
// The keyboard's walk through a menu, shared by every menu of the window: which entry a key
// highlights, skipping the entries nobody can choose.

#include <vector>

namespace qc::toolkit {

// The entry highlighted after `key`: Down and Up the next or previous usable one (wrapping), Home
// and End the first and last, Page Down and Page Up `page` usable entries on (stopping at the
// ends). None highlighted (-1) starts Down at the top and Up at the bottom. `current` stays for
// any other key and when no entry is usable.
int menu_step(const std::vector<bool>& usable, int current, int key, int page = 8);

// Whether `menu_step` moves on that key.
bool is_menu_walk_key(int key);

}  // namespace qc::toolkit
