#pragma once
// Small questions about lists of threads that the menus and the deletion ask: which of them are
// pinned, not settled or have a first message, and whether another thread still works in a
// worktree folder.
#include <string_view>
#include <vector>

namespace qc {

class Session;

// Each keeps the threads that qualify, in the order given.
std::vector<Session*> pinned_threads(const std::vector<Session*>& threads);
std::vector<Session*> unsettled_threads(const std::vector<Session*>& threads);
std::vector<Session*> threads_with_first_message(const std::vector<Session*>& threads);

// Whether `other` (never the deleted thread itself) works in the worktree at `folder`; paths are
// compared component by component, so "/w/a/" is the folder "/w/a".
bool shares_worktree(const Session& other, const Session& deleted, std::string_view folder);

}  // namespace qc
