import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Sidebar
import Quorline.Workspace
import Quorline.Subagents

// What the active thread's subagents are doing: the running ones, then the finished ones.
PanelCard {
    id: root
    readonly property SubagentsPanelModel panel: model as SubagentsPanelModel
    readonly property var rows: panel ? panel.rows : []
    readonly property int running: panel ? panel.running : 0

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 6
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 36
            Layout.leftMargin: 10
            spacing: 10
            Image { Layout.preferredWidth: 16; Layout.preferredHeight: 16; source: Metal.iconSource("bot", ActivePalette.text_soft) }
            Text { Layout.fillWidth: true; text: "Subagents"; font.pointSize: 13.5 * 0.75; font.weight: Font.Medium; color: ActivePalette.text_primary }
            MonoPill { objectName: "subagents-working"; visible: root.running > 0; caption: root.panel ? root.panel.workingPill : "" }
            MetalButton {
                objectName: "close-subagents"
                icon: "x"
                tooltip: "Close subagents"
                style: Metal.Ghost
                onClicked: root.panel.close()
            }
        }
        Divider { Layout.fillWidth: true; Layout.leftMargin: 8; Layout.rightMargin: 8; Layout.topMargin: 4; Layout.bottomMargin: 4 }
        Flickable {
            objectName: "subagents-list"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: list.implicitHeight
            clip: true
            ColumnLayout {
                id: list
                width: parent.width
                spacing: 2
                ColumnLayout {
                    visible: root.rows.length === 0
                    Layout.margins: 10
                    spacing: 4
                    Text { objectName: "subagents-empty"; text: "No subagents in this thread"; font.pixelSize: 13; color: ActivePalette.text_secondary }
                    Text {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 240
                        wrapMode: Text.Wrap
                        text: "When the agent hands work to a subagent, it shows up here with what it's doing."
                        font.pixelSize: 12
                        color: ActivePalette.text_muted
                    }
                }
                MonoCaption {
                    objectName: "subagents-working-title"
                    visible: root.running > 0
                    Layout.topMargin: 8; Layout.leftMargin: 10; Layout.bottomMargin: 4
                    caption: "Working"
                }
                Repeater {
                    model: root.rows.filter(r => r.running)
                    delegate: SubagentRow {
                        required property subagentRowView modelData
                        Layout.fillWidth: true
                        indent: 8
                        row: modelData
                        onOpenRequested: (key) => root.panel.openSubagent(key)
                        onStopRequested: (key) => root.panel.stopSubagent(key)
                    }
                }
                MonoCaption {
                    objectName: "subagents-finished-title"
                    visible: root.rows.length > root.running
                    Layout.topMargin: 8; Layout.leftMargin: 10; Layout.bottomMargin: 4
                    caption: root.panel ? root.panel.finishedTitle : ""
                }
                Repeater {
                    model: root.rows.filter(r => !r.running)
                    delegate: SubagentRow {
                        required property subagentRowView modelData
                        Layout.fillWidth: true
                        indent: 8
                        row: modelData
                        onOpenRequested: (key) => root.panel.openSubagent(key)
                        onStopRequested: (key) => root.panel.stopSubagent(key)
                    }
                }
            }
        }
    }
}
