#pragma once
// The program's keyboard commands: data-less actions named "quorline_code::<Name>".
#include <string_view>
#include <vector>

#include "toolkit/action.h"

#define QC_ACTIONS(X)                                                                                                  \
  X(ToggleSidebar)                                                                                                     \
  X(FocusSearch)                                                                                                       \
  X(ToggleCommandPalette)                                                                                              \
  X(OpenProject) X(SelectTheme) X(CycleAppearance) X(OpenSettings) X(OpenUsage) X(NewThread) X(NewThreadLocal)         \
      X(NewThreadWithoutProject) X(NextThread) X(PreviousThread) X(SettleThread) X(PinThread) X(UndoThreadAction)      \
          X(CopyThreadReference) X(OpenInEditor) X(ToggleRightPanel) X(ToggleProjectPanel) X(ToggleSubagents)          \
              X(ToggleBrowser) X(ToggleTerminal) X(NewTerminal) X(SplitTerminal) X(SplitTerminalVertical)              \
                  X(CloseTerminal) X(Interrupt) X(ToggleModelPicker) X(ComposerEffort) X(ComposerMode) X(ComposerHost) \
                      X(ComposerWorkspace) X(ComposerBranch) X(ComposerPreviousWorktree) X(ComposerStash)              \
                          X(ComposerEditLastQueued) X(ComposerTogglePlan) X(ComposerSteerQueued)                       \
                          X(FindInThread) X(TerminalCopy) X(TerminalPaste) X(SelectPrevious) X(SelectNext) X(Dismiss)  \
                              X(PaletteBack) X(Quit) X(CloseSettings)

namespace qc::actions {

#define QC_DECLARE_ACTION(Name)                                        \
  struct Name final : ::qc::toolkit::UnitAction<Name> {                \
    static constexpr std::string_view kName = "quorline_code::" #Name; \
  };
QC_ACTIONS(QC_DECLARE_ACTION)
#undef QC_DECLARE_ACTION

inline constexpr std::string_view kActionPrefix = "quorline_code::";

// Registers the program's action types with the application's registry. Call before the first
// window opens; names already there stay as they are.
void register_actions(toolkit::ActionRegistry& registry);

// The full names of the program's actions, in declaration order.
const std::vector<std::string_view>& action_names();

}  // namespace qc::actions
