import QtQuick
import QtQuick.Window
import Quorline.Metal
import Quorline.ChatDock

// Every element of the design kit in every size, style and state, for screenshots.
Window {
    id: win
    width: 1240
    height: 1060
    color: ActivePalette.window_bg

    component Caption: Text {
        color: ActivePalette.text_muted
        font.pixelSize: 11
        width: 110
    }

    readonly property var sizes: [Metal.Regular, Metal.Compact, Metal.Small]
    readonly property var sizeNames: ["Regular", "Compact", "Small"]
    readonly property var styles: [Metal.Default, Metal.Primary, Metal.Danger, Metal.Ghost]
    readonly property var styleNames: ["Default", "Primary", "Danger", "Ghost"]
    readonly property var states: ["idle", "hover", "pressed", "selected", "disabled"]

    Column {
        x: 24
        y: 20
        spacing: 10

        Row {
            spacing: 14
            Caption { text: "" }
            Repeater {
                model: win.states.concat(["icon", "icon+caret", "truncate"])
                Caption { required property var modelData; text: modelData; width: 96 }
            }
        }

        Repeater {
            model: 12
            Row {
                id: buttonRow
                required property int index
                readonly property int size: win.sizes[Math.floor(index / 4)]
                readonly property int style: win.styles[index % 4]
                spacing: 14
                height: 34
                Caption {
                    anchors.verticalCenter: parent.verticalCenter
                    text: win.sizeNames[Math.floor(buttonRow.index / 4)] + " " + win.styleNames[buttonRow.index % 4]
                }
                Repeater {
                    model: win.states
                    Item {
                        required property var modelData
                        width: 96
                        height: 34
                        MetalButton {
                            objectName: "btn-" + buttonRow.index + "-" + parent.modelData
                            anchors.verticalCenter: parent.verticalCenter
                            size: buttonRow.size
                            style: buttonRow.style
                            label: "Button"
                            showHovered: parent.modelData === "hover"
                            showPressed: parent.modelData === "pressed"
                            selected: parent.modelData === "selected"
                            disabled: parent.modelData === "disabled"
                        }
                    }
                }
                Item {
                    width: 96; height: 34
                    MetalButton { anchors.verticalCenter: parent.verticalCenter; size: buttonRow.size; style: buttonRow.style; icon: "copy" }
                }
                Item {
                    width: 96; height: 34
                    MetalButton { anchors.verticalCenter: parent.verticalCenter; size: buttonRow.size; style: buttonRow.style; icon: "search"; label: "Find"; caret: true }
                }
                Item {
                    width: 96; height: 34
                    MetalButton { anchors.verticalCenter: parent.verticalCenter; width: 90; size: buttonRow.size; style: buttonRow.style; label: "A rather long label"; truncate: true }
                }
            }
        }

        Row {
            spacing: 18
            height: 30
            Caption { text: "status lights"; anchors.verticalCenter: parent.verticalCenter }
            Repeater {
                model: [Metal.Green, Metal.Amber, Metal.Red, Metal.Off]
                StatusLed { required property var modelData; led: modelData; anchors.verticalCenter: parent.verticalCenter }
            }
            StatusLed { objectName: "gallery-pulse"; led: Metal.Green; pulse: true; anchors.verticalCenter: parent.verticalCenter }
            MonoCaption { caption: "Caption straße"; anchors.verticalCenter: parent.verticalCenter }
            MonoPill { caption: "worktree"; anchors.verticalCenter: parent.verticalCenter }
            MonoPill { caption: ""; anchors.verticalCenter: parent.verticalCenter }
            Repeater {
                model: 7
                CountBadge { required property int modelData; label: String(modelData + 1); index: modelData; anchors.verticalCenter: parent.verticalCenter }
            }
            Keycap { label: "Esc"; anchors.verticalCenter: parent.verticalCenter }
            Keycap { label: "⌘K"; anchors.verticalCenter: parent.verticalCenter }
            Keycap { label: ""; anchors.verticalCenter: parent.verticalCenter }
            VerticalDivider { anchors.verticalCenter: parent.verticalCenter }
        }

        Row {
            spacing: 18
            height: 40
            Caption { text: "switch, segments"; anchors.verticalCenter: parent.verticalCenter }
            Toggle { checked: false; anchors.verticalCenter: parent.verticalCenter }
            Toggle { checked: true; anchors.verticalCenter: parent.verticalCenter }
            SegmentedControl {
                objectName: "usage-tab"
                anchors.verticalCenter: parent.verticalCenter
                choices: [{value: 0, label: "Cost"}, {value: 1, label: "Tokens"}, {value: 2, label: "Limits"}]
                current: 1
            }
            SegmentedControl {
                objectName: "diff-layout"
                anchors.verticalCenter: parent.verticalCenter
                choices: [{value: 0, label: "Stacked"}, {value: 1, label: "Side by side"}]
                current: 5
            }
            ChoiceDropdown {
                objectName: "streaming"
                anchors.verticalCenter: parent.verticalCenter
                choices: [{value: 2, label: "Wait for the full response"}, {value: 1, label: "Show finished paragraphs"}, {value: 0, label: "Stream every token"}]
                current: 1
            }
            CopyCodeButton { code: "ls -la"; anchors.verticalCenter: parent.verticalCenter }
            CopyCodeButton { code: "pwd"; showHovered: true; anchors.verticalCenter: parent.verticalCenter }
        }

        Divider { width: 1180 }

        Row {
            spacing: 28
            ChoiceDropdown {
                id: openDropdown
                objectName: "time-format"
                choices: [{value: 0, label: "System default"}, {value: 1, label: "12-hour"}, {value: 2, label: "24-hour"}]
                current: 2
            }
            Item { width: 200; height: 140 }
            PopoverSurface {
                objectName: "gallery-popover"
                width: 220
                Repeater {
                    model: ["Rename", "Pin", "Snooze"]
                    Text { required property var modelData; text: modelData; color: ActivePalette.text_primary; font.pixelSize: 13; leftPadding: 10; height: 26; verticalAlignment: Text.AlignVCenter }
                }
                Divider { width: 212 }
                Text { text: "Delete"; color: ActivePalette.danger_text; font.pixelSize: 13; leftPadding: 10; height: 26; verticalAlignment: Text.AlignVCenter }
            }
            PopoverSurface { objectName: "empty-popover" }
            Column {
                spacing: 14
                QueuedGhost { text: "Fix the flaky test" }
                QueuedGhost { text: "Please rewrite the whole settings page so that every row uses the new widgets and nothing else changes" }
                QueuedGhost { text: "" }
            }
        }
        Row {
            spacing: 20
            Caption { text: "theme previews" }
            Repeater {
                    model: [["", true], ["graphite", true], ["bone", false], ["dracula", true], ["solarized-light", false]]
                    ThemePreview {
                        required property var modelData
                        width: 170
                        height: 120
                        theme: modelData[0] === "" ? ActivePalette : Metal.themePalette(modelData[0], modelData[1])
                    }
                }
        }
    }

    Component.onCompleted: openDropdown.menu.open()
}
