import QtQuick
import Quorline.Metal
import Quorline.Assets

// A running subagent under its thread's row: light, label, state text, time and stop control,
// then its current activity, summary and counts. A click opens it (the model decides where).
Item {
    id: root
    property QtObject sidebar
    property var source
    // Under a thread row the row is indented to its title; the subagents panel uses less.
    property int indent: 30
    readonly property var row: source ? source : ({ rowKey: "", subagentKey: "", title: "", statusLabel: "",
        trailing: "", icon: "", detail: "", text: "", branch: "", stopTooltip: "", led: 3 })
    readonly property bool running: row.led === 0

    objectName: "subagent-" + row.subagentKey
    height: column.implicitHeight + 8
    implicitHeight: column.implicitHeight + 8

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: mouse.containsMouse ? Qt.alpha(ActivePalette.hover_veil, 0.5) : "transparent"
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.sidebar.openSubagent(root.row.rowKey)
    }

    Column {
        id: column
        x: root.indent
        y: 4
        width: parent.width - root.indent - 8
        spacing: 2

        Row {
            width: parent.width
            height: 20
            spacing: 6
            Item {
                width: 18; height: 18
                anchors.verticalCenter: parent.verticalCenter
                StatusLed {
                    objectName: "subagent-led-" + root.row.subagentKey
                    anchors.centerIn: parent
                    led: root.row.led
                    pulse: root.running
                }
            }
            Text {
                id: label
                text: root.row.title
                width: Math.max(0, parent.width - 24 - stateText.implicitWidth - elapsed.implicitWidth - stop.width - 24)
                elide: Text.ElideRight
                font.pixelSize: 13
                color: root.running ? ActivePalette.text_primary : ActivePalette.text_secondary
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: stateText
                text: root.row.statusLabel
                visible: text.length > 0
                font.pixelSize: 12  // whole pixels only
                color: text === "Failed" ? ActivePalette.danger_text : ActivePalette.text_muted
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: elapsed
                text: root.row.trailing
                visible: text.length > 0
                font.family: "Geist Mono"
                font.pixelSize: 11
                color: ActivePalette.text_muted
                anchors.verticalCenter: parent.verticalCenter
            }
            MetalButton {
                id: stop
                objectName: "stop-subagent-" + root.row.subagentKey
                visible: root.row.stopTooltip.length > 0
                width: visible ? implicitWidth : 0
                size: Metal.Small
                icon: "square"
                tooltip: root.row.stopTooltip
                anchors.verticalCenter: parent.verticalCenter
                onClicked: root.sidebar.stopSubagent(root.row.rowKey)
            }
        }
        Row {
            visible: root.row.detail.length > 0
            spacing: 6
            width: parent.width
            Icon { path: root.row.icon; size: 13; color: ActivePalette.text_muted; visible: root.row.icon.length > 0 }
            Text { text: root.row.detail; width: parent.width - 19; elide: Text.ElideRight; font.pixelSize: 12
                   color: ActivePalette.text_secondary }
        }
        Text {
            visible: root.running && root.row.text.length > 0
            text: root.row.text
            width: parent.width
            elide: Text.ElideRight
            font.pixelSize: 12
            color: ActivePalette.text_muted
        }
        Text {
            visible: text.length > 0
            text: root.row.branch
            width: parent.width
            elide: Text.ElideRight
            font.family: "Geist Mono"
            font.pixelSize: 11
            color: ActivePalette.text_muted
        }
    }
}
