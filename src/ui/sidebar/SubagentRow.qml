import QtQuick
import Quorline.Metal
import Quorline.Assets
import Quorline.Sidebar
import "tones.js" as Tones

// A subagent's row under its thread's row or in the subagents panel: light, label, state text,
// time and stop control, then its current activity, summary and counts. What it shows is the
// row's (`SubagentRowView`); a click asks its host to open it, the stop control to stop it (the
// host's model decides what that does).
Item {
    id: root
    property subagentRowView row
    signal openRequested(string rowKey)
    signal stopRequested(string rowKey)
    // Under a thread row the row is indented to its title; the subagents panel uses less.
    property int indent: 30

    objectName: "subagent-" + row.subagentKey
    height: column.implicitHeight + 8
    implicitHeight: column.implicitHeight + 8

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Tones.color(ActivePalette, mouse.containsMouse ? root.row.hoverFace : root.row.face)
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.openRequested(root.row.rowKey)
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
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                StatusLed {
                    objectName: "subagent-led-" + root.row.subagentKey
                    anchors.centerIn: parent
                    led: root.row.led
                    pulse: root.row.running && root.enabled  // not while its row waits in the pool
                }
            }
            Text {
                id: label
                text: root.row.title
                textFormat: Text.PlainText
                width: Math.max(0, parent.width - 24 - stateText.implicitWidth - elapsed.implicitWidth - stop.width - 24)
                elide: Text.ElideRight
                font.pixelSize: 13
                color: Tones.color(ActivePalette, root.row.titleTone)
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            }
            Text {
                id: stateText
                text: root.row.statusLabel
                visible: root.row.stateShown
                font.pixelSize: 12  // whole pixels only
                color: Tones.color(ActivePalette, root.row.stateTone)
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            }
            Text {
                id: elapsed
                text: root.row.trailing
                visible: root.row.trailingShown
                font.family: "Geist Mono"
                font.pixelSize: 11
                color: ActivePalette.text_muted
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            }
            MetalButton {
                id: stop
                objectName: "stop-subagent-" + root.row.subagentKey
                visible: root.row.stopShown
                width: visible ? implicitWidth : 0
                size: Metal.Small
                icon: "square"
                tooltip: root.row.stopTooltip
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                onClicked: root.stopRequested(root.row.rowKey)
            }
        }
        Row {
            visible: root.row.detailShown
            spacing: 6
            width: parent.width
            Icon { path: root.row.icon; size: 13; color: ActivePalette.text_muted; visible: root.row.iconShown }
            Text { text: root.row.detail; width: parent.width - 19; elide: Text.ElideRight; font.pixelSize: 12
                   color: ActivePalette.text_secondary }
        }
        Text {
            visible: root.row.summaryShown
            text: root.row.summary
            width: parent.width
            elide: Text.ElideRight
            font.pixelSize: 12
            color: ActivePalette.text_muted
        }
        Text {
            visible: root.row.metaShown
            text: root.row.meta
            width: parent.width
            elide: Text.ElideRight
            font.family: "Geist Mono"
            font.pixelSize: 11
            color: ActivePalette.text_muted
        }
    }
}
