#include "actions/key_bindings.h"

#include "actions/actions.h"

namespace qc::actions {

using toolkit::bind;

std::vector<toolkit::KeyBindingRow> default_key_bindings() {
  return {
      bind<ToggleSidebar>("ctrl-b"),                               // 1
      bind<ToggleCommandPalette>("ctrl-k"),                        // 2
      bind<NewThread>("ctrl-n"),                                   // 3
      bind<NewThread>("ctrl-shift-o"),                             // 4
      bind<NewThreadLocal>("ctrl-shift-n"),                        // 5
      bind<NewThreadWithoutProject>("ctrl-alt-n"),                 // 6
      bind<PreviousThread>("ctrl-shift-["),                        // 7
      bind<NextThread>("ctrl-shift-]"),                            // 8
      bind<PreviousThread>("ctrl-{"),                              // 9
      bind<NextThread>("ctrl-}"),                                  // 10
      bind<SettleThread>("ctrl-shift-s"),                          // 11
      bind<PinThread>("ctrl-shift-p"),                             // 12
      bind<UndoThreadAction>("ctrl-z", "Workspace"),               // 13
      bind<UndoThreadAction>("ctrl-z", "Workspace > Input"),       // 14
      bind<CopyThreadReference>("ctrl-shift-c"),                   // 15
      bind<OpenUsage>("ctrl-u"),                                   // 16
      bind<ToggleRightPanel>("ctrl-alt-b"),                        // 17
      bind<SelectTheme>("ctrl-alt-a"),                             // 18
      bind<CycleAppearance>("ctrl-alt-shift-a"),                   // 19
      bind<OpenInEditor>("ctrl-o"),                                // 20
      bind<ToggleProjectPanel>("ctrl-shift-b"),                    // 21
      bind<ToggleSubagents>("ctrl-alt-s"),                         // 22
      bind<ToggleBrowser>("ctrl-shift-j"),                         // 23
      bind<OpenSettings>("ctrl-,"),                                // 24
      bind<Quit>("ctrl-q"),                                        // 25
      bind<Interrupt>("escape", "ChatView"),                       // 26
      bind<ToggleModelPicker>("ctrl-shift-m", "ChatView"),         // 27
      bind<ComposerEffort>("ctrl-shift-e", "ChatView"),            // 28
      bind<ComposerMode>("ctrl-shift-a", "ChatView"),              // 29
      bind<ComposerBranch>("ctrl-shift-g", "ChatView"),            // 30
      bind<ComposerWorkspace>("ctrl-shift-x", "ChatView"),         // 31
      bind<ComposerHost>("ctrl-shift-h", "ChatView"),              // 32
      bind<ComposerPreviousWorktree>("ctrl-shift-l", "ChatView"),  // 33
      bind<ComposerStash>("ctrl-s", "ChatView"),                   // 34
      bind<FindInThread>("ctrl-f", "ChatView"),                    // 35
      bind<FindInThread>("ctrl-f", "ChatView > Input"),            // 36
      bind<CloseSettings>("escape", "SettingsView"),               // 37
      bind<SelectPrevious>("up", "CommandPalette > Input"),        // 38
      bind<SelectNext>("down", "CommandPalette > Input"),          // 39
      bind<Dismiss>("escape", "CommandPalette > Input"),           // 40
      bind<PaletteBack>("backspace", "CommandPalette > Input"),    // 41
      bind<SelectPrevious>("up", "SidebarSearch > Input"),         // 42
      bind<SelectNext>("down", "SidebarSearch > Input"),           // 43
      bind<Dismiss>("escape", "SidebarSearch > Input"),            // 44
      bind<SelectPrevious>("up", "ScopePicker > Input"),           // 45
      bind<SelectNext>("down", "ScopePicker > Input"),             // 46
      bind<Dismiss>("escape", "ScopePicker > Input"),              // 47
      bind<Dismiss>("escape", "InlineRename > Input"),             // 48
      bind<ToggleTerminal>("ctrl-j"),                              // 49
      // Split (Ctrl+D) and close (Ctrl+W) stay on the drawer's buttons: in a shell those keys are
      // end-of-file and delete-word, and the pass-through rows below give them to the program.
      bind<SplitTerminalVertical>("ctrl-shift-d", "Terminal"),     // 50
      bind<NewTerminal>("ctrl-n", "Terminal"),                     // 51
      bind<TerminalCopy>("ctrl-shift-c", "Terminal"),              // 52
      bind<TerminalPaste>("ctrl-shift-v", "Terminal"),             // 53
      bind<TerminalPaste>("shift-insert", "Terminal"),             // 54
      // The composer's own keys: only its input answers them (another field in the chat view,
      // the find bar's, takes them as typing).
      bind<ComposerEditLastQueued>("alt-up", "ChatView > Input"),         // 55
      bind<ComposerTogglePlan>("shift-tab", "ChatView > Input"),          // 56
      bind<ComposerSteerQueued>("ctrl-shift-enter", "ChatView > Input"),  // 57
  };
}

std::vector<toolkit::KeyBindingRow> terminal_passthrough_bindings() {
  std::vector<toolkit::KeyBindingRow> out;
  for (const char* ks : {"ctrl-k", "ctrl-u", "ctrl-z", "ctrl-shift-o", "ctrl-shift-n", "ctrl-alt-n", "ctrl-shift-s",
                         "ctrl-shift-p", "ctrl-alt-a", "ctrl-alt-shift-a", "tab", "shift-tab", "ctrl-d", "ctrl-w"})
    out.push_back(bind<toolkit::NoAction>(ks, "Terminal"));
  return out;
}

std::optional<std::string> bind_key_bindings(toolkit::KeyMap& map) {
  if (auto error = map.add_bindings(default_key_bindings())) return error;
  return map.add_bindings(terminal_passthrough_bindings());
}

}  // namespace qc::actions
