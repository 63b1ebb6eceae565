import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Transcript

// A plan the agent proposed: its title, its actions (copy, download, save into the thread's
// folder), the plan as markdown, long plans folded to their first lines.
ShadowBox {
    id: root
    property int item: -1
    property transcriptRowView row
    property BlockListModel blocks: null
    property TranscriptModel transcript: null
    objectName: Metal.indexedId("plan-block", root.item)
    implicitHeight: body.implicitHeight + 40
    radius: 22
    gradientFrom: ActivePalette.raised_top
    gradientTo: ActivePalette.raised_bottom
    shadows: ActivePalette.small_raised_shadow

    ColumnLayout {
        id: body
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                MonoPill { caption: "Plan" }
                Text {
                    Layout.fillWidth: true
                    text: root.row.title
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: ActivePalette.text_primary
                }
            }
            MetalButton {
                id: actions
                objectName: Metal.indexedId("plan-actions", root.item)
                label: "⋯"
                tooltip: "Plan actions"
                size: Metal.Compact
                onClicked: menu.open()
                Popup {
                    id: menu
                    objectName: "plan-actions-menu"
                    y: actions.height + 4
                    x: actions.width - width
                    padding: 4
                    background: PopoverSurface {}
                    contentItem: Column {
                        spacing: 0
                        Repeater {
                            model: [
                                { id: "plan-copy", label: "Copy to clipboard" },
                                { id: "plan-download", label: "Download as markdown" },
                                { id: "plan-save-workspace", label: "Save to workspace" }
                            ]
                            Rectangle {
                                required property var modelData
                                objectName: modelData.id
                                implicitWidth: 200
                                implicitHeight: 28
                                radius: 6
                                color: entryMouse.containsMouse ? ActivePalette.hover_veil : "transparent"
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    x: 8
                                    text: parent.modelData.label
                                    font.pixelSize: 13
                                    color: ActivePalette.text_primary
                                }
                                MouseArea {
                                    id: entryMouse
                                    anchors.fill: parent
                                    hoverEnabled: true
                                    onClicked: {
                                        menu.close()
                                        root.transcript.planAction(root.item, parent.modelData.id)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
        MarkdownView {
            objectName: Metal.indexedId("plan", root.item)
            visible: root.row.fullShown
            Layout.fillWidth: true
            Layout.topMargin: 16
            blocks: visible ? root.blocks : null
            transcript: root.transcript
        }
        TextEdit {
            objectName: Metal.indexedId("plan-preview", root.item)
            visible: root.row.previewShown
            Layout.fillWidth: true
            Layout.topMargin: 16
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.MarkdownText
            wrapMode: TextEdit.Wrap
            text: visible ? root.row.text : ""
            font.pixelSize: 14
            color: ActivePalette.text_primary
        }
        MetalButton {
            visible: root.row.folds
            objectName: Metal.indexedId("plan-unfold", root.item)
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
            size: Metal.Compact
            label: root.row.unfoldLabel
            onClicked: root.transcript.toggleEntry(root.item)
        }
    }
}
