import QtQuick
import Quorline.Metal
import Quorline.Settings

// One part of a row's control line, drawn by its kind; its clicks go to the settings view with
// the row's id and the part's element id. Each kind is a file of its own (Part*.qml): the engine
// compiles it once, and a part makes only what its kind needs.
Loader {
    id: slot
    property var part: ({})  // a RowPartObject, or the same names in a map (a note's or footer's part)
    property SettingsView view
    property string rowId
    property string idSuffix
    property string rowLabel  // what the part's accessible name says
    readonly property string partId: (part && part.id ? part.id : "") + idSuffix
    readonly property string kind: part && part.kind ? part.kind : ""
    opacity: part && part.dimmed === true ? 0.5 : 1
    source: kind === "switch" ? "PartSwitch.qml"
          : kind === "select" ? "PartSelect.qml"
          : kind === "button" ? "PartButton.qml"
          : kind === "menu-button" ? "PartMenuButton.qml"
          : kind === "stepper" ? "PartStepper.qml"
          : kind === "text" ? "PartText.qml"
          : kind === "mono" ? "PartMono.qml"
          : kind === "led" ? "PartLed.qml"
          : kind === "status" ? "PartStatus.qml"
          : kind === "pill" ? "PartPill.qml"
          : kind === "dots" ? "PartDots.qml"
          : kind === "input" ? "PartInput.qml"
          : kind === "text-area" ? "PartTextArea.qml"
          : ""
}
