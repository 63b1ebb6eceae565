import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Transcript

// One tool call: its summary line with badges and light; unfolded, its labelled sections
// (each already cut to a bounded length by the model) in boxes that scroll past 280 px.
ColumnLayout {
    id: root
    property int item: -1
    property toolEntryView entry
    property TranscriptModel transcript: null
    spacing: 0

    Rectangle {
        objectName: Metal.indexedId("work-entry", root.item)
        Layout.fillWidth: true
        implicitHeight: Math.max(24, line.implicitHeight)
        radius: 8
        color: mouse.containsMouse ? ActivePalette.hover_veil : "transparent"
        MouseArea {
            id: mouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.transcript.toggleEntry(root.item)
        }
        RowLayout {
            id: line
            anchors.fill: parent
            anchors.leftMargin: 2
            anchors.rightMargin: 2
            spacing: 6
            Item {
                implicitWidth: 24
                implicitHeight: 24
                Image {
                    anchors.centerIn: parent
                    sourceSize: Qt.size(16, 16)
                    opacity: root.entry.iconOpacity
                    source: Metal.iconSource(root.entry.icon, root.entry.iconColor)
                }
            }
            Text {
                Layout.fillWidth: true
                text: root.entry.title
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 14
                color: root.entry.titleColor
            }
            Text {
                visible: root.entry.toolUses !== ""
                text: root.entry.toolUses
                font.pixelSize: 12
                color: ActivePalette.text_muted
            }
            Text {
                visible: root.entry.badge !== ""
                text: root.entry.badge
                font.pixelSize: 12
                color: root.entry.badgeColor
            }
            MonoPill { visible: root.entry.backgroundPill; caption: "Background" }
            MetalButton {
                visible: root.entry.backgroundPill
                objectName: Metal.indexedId("tool-stop-task", root.item)
                icon: "square"
                tooltip: "Stop this task"
                size: Metal.Small
                style: Metal.Ghost
                onClicked: root.transcript.stopTask(root.item)
            }
            MonoCaption { visible: root.entry.backgroundCaption !== ""; text: root.entry.backgroundCaption }
            MetalButton {
                visible: root.entry.backgroundButton
                objectName: Metal.indexedId("tool-background", root.item)
                label: "Background"
                tooltip: "Keep it running in the background; Claude carries on and hears when it finishes"
                size: Metal.Small
                style: Metal.Ghost
                onClicked: root.transcript.backgroundTool(root.item)
            }
            StatusLed {
                visible: root.entry.active
                objectName: Metal.indexedId("work-led", root.item)
                led: Metal.Green
                pulse: true
            }
            Item {
                implicitWidth: 16
                implicitHeight: 16
                Image {
                    anchors.centerIn: parent
                    sourceSize: Qt.size(12, 12)
                    opacity: 0.7
                    source: Metal.iconSource(root.entry.expanded ? "chevron-down" : "chevron-right", ActivePalette.text_muted)
                }
            }
        }
    }
    ColumnLayout {
        visible: root.entry.expanded
        Layout.fillWidth: true
        Layout.leftMargin: 40
        Layout.rightMargin: 12
        Layout.topMargin: 2
        Layout.bottomMargin: 16
        spacing: 10
        Repeater {
            model: root.entry.sections
            ColumnLayout {
                id: section
                required property toolSectionView modelData
                required property int index
                Layout.fillWidth: true
                spacing: 6
                MonoCaption { Layout.leftMargin: 2; text: section.modelData.label }
                ShadowBox {
                    objectName: Metal.indexedId("tool-" + root.item + "-section", section.index)
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(280, sectionText.implicitHeight + 18)
                    radius: 12
                    gradientFrom: ActivePalette.well_top
                    gradientTo: ActivePalette.surface_sunken
                    Flickable {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        anchors.topMargin: 9
                        anchors.bottomMargin: 9
                        clip: true
                        contentHeight: sectionText.implicitHeight
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: ScrollBar {}
                        TextEdit {
                            id: sectionText
                            width: parent.width
                            readOnly: true
                            selectByMouse: true
                            textFormat: TextEdit.PlainText
                            wrapMode: TextEdit.WrapAnywhere
                            text: section.modelData.text
                            font.family: "Geist Mono"
                            font.pixelSize: 11
                            color: ActivePalette.text_secondary
                        }
                    }
                }
            }
        }
    }
}
