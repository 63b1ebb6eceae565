import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Settings

// The Diagnostics page's body: "Resource monitor" with its four figures, and "Live Processes"
// with one row per process of the program's tree and INT and KILL for each but the program.
Column {
    id: root
    property DiagnosticsPage page
    spacing: 40

    component Header: Item {
        id: header
        property string title
        property bool pill: false
        property string refreshId
        width: root.width
        height: 28
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 8
            Text {
                text: header.title
                color: ActivePalette.text_secondary
                font.pixelSize: 14
                font.weight: Font.Medium
            }
            MonoPill { visible: header.pill; caption: "Native" }
            Item { Layout.fillWidth: true }
            Text {
                objectName: header.refreshId + "-checked"
                text: root.page ? root.page.checkedText : ""
                color: ActivePalette.text_muted
                font.pixelSize: 12
            }
            MetalButton {
                objectName: header.refreshId
                size: Metal.Compact
                style: Metal.Ghost
                icon: "icons/refresh-cw.svg"
                label: "Refresh"
                onClicked: if (root.page) root.page.refresh()
            }
        }
    }

    component Tile: ShadowBox {
        id: tile
        property string label
        property string value
        Layout.fillWidth: true
        implicitHeight: tileColumn.implicitHeight + 20
        radius: 12
        color: ActivePalette.surface_sunken
        shadows: ActivePalette.well_shadow
        Column {
            id: tileColumn
            x: 12
            y: 10
            spacing: 2
            Text { text: tile.label; color: ActivePalette.text_muted; font.pixelSize: 11 }
            Text {
                objectName: "monitor-" + tile.label
                text: tile.value
                color: ActivePalette.text_primary
                font.family: "Geist Pixel"
                font.pixelSize: 18
            }
        }
    }

    component Cells: RowLayout {
        id: cells
        property string name
        property string cpu
        property string memory
        property string command
        property string pid
        property bool header: false
        property Item signalCell: null
        spacing: 12
        readonly property color ink: header ? ActivePalette.text_muted : ActivePalette.text_primary
        Text {
            Layout.preferredWidth: 150
            text: cells.name
            elide: Text.ElideRight
            color: cells.ink
            font.pixelSize: cells.header ? 11 : 12
            font.weight: Font.Medium
        }
        Text {
            Layout.preferredWidth: 60
            text: cells.cpu
            color: cells.ink
            font.family: cells.header ? Qt.application.font.family : "Geist Mono"
            font.pixelSize: cells.header ? 11 : 12
            font.weight: cells.header ? Font.Medium : Font.Normal
        }
        Text {
            Layout.preferredWidth: 70
            text: cells.memory
            color: cells.ink
            font.family: cells.header ? Qt.application.font.family : "Geist Mono"
            font.pixelSize: cells.header ? 11 : 12
            font.weight: cells.header ? Font.Medium : Font.Normal
        }
        Text {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            text: cells.command
            elide: Text.ElideRight
            maximumLineCount: 1
            color: ActivePalette.text_muted
            font.family: cells.header ? Qt.application.font.family : "Geist Mono"
            font.pixelSize: 11
            font.weight: cells.header ? Font.Medium : Font.Normal
        }
        Text {
            Layout.preferredWidth: 64
            text: cells.pid
            color: cells.header ? ActivePalette.text_muted : ActivePalette.text_secondary
            font.family: cells.header ? Qt.application.font.family : "Geist Mono"
            font.pixelSize: cells.header ? 11 : 12
            font.weight: cells.header ? Font.Medium : Font.Normal
        }
    }

    Column {
        objectName: "resource-monitor"
        width: root.width
        spacing: 10
        Header { title: "Resource monitor"; pill: true; refreshId: "refresh-monitor" }
        Rectangle {
            width: root.width
            height: tiles.implicitHeight + 24
            radius: 18
            gradient: Gradient {
                GradientStop { position: 0; color: ActivePalette.raised_top }
                GradientStop { position: 1; color: ActivePalette.raised_bottom }
            }
            GridLayout {
                id: tiles
                x: 12
                y: 12
                width: parent.width - 24
                columns: 4
                columnSpacing: 8
                rowSpacing: 8
                Tile { label: "Current CPU"; value: root.page ? root.page.cpuText : "" }
                Tile { label: "Resident memory"; value: root.page ? root.page.memoryText : "" }
                Tile { label: "Process count"; value: root.page ? root.page.countText : "" }
                Tile { label: "App memory"; value: root.page ? root.page.appMemoryText : "" }
            }
        }
    }

    Column {
        objectName: "live-processes"
        width: root.width
        spacing: 10
        Header { title: "Live Processes"; refreshId: "refresh-processes" }
        Rectangle {
            width: root.width
            height: table.height
            radius: 18
            gradient: Gradient {
                GradientStop { position: 0; color: ActivePalette.raised_top }
                GradientStop { position: 1; color: ActivePalette.raised_bottom }
            }
            Column {
                id: table
                width: parent.width
                Item {
                    width: table.width
                    height: 34
                    Cells {
                        x: 16
                        width: parent.width - 32
                        anchors.verticalCenter: parent.verticalCenter
                        header: true
                        name: "Name"; cpu: "CPU"; memory: "Memory"; command: "Command"; pid: "PID"
                        Text {
                            Layout.preferredWidth: 88
                            text: "Kill"
                            color: ActivePalette.text_muted
                            font.pixelSize: 11
                            font.weight: Font.Medium
                        }
                    }
                }
                SectionNote {
                    objectName: "processes-empty"
                    visible: root.page === null || root.page.empty
                    width: table.width
                    bottomPadding: 12
                    text: "Reading processes\u2026"
                }
                Repeater {
                    model: root.page ? root.page.processes : null
                    delegate: Item {
                        id: process
                        required property int pid
                        required property string name
                        required property string cpu
                        required property string memory
                        required property string command
                        required property bool killable
                        objectName: "process-" + pid
                        Accessible.role: Accessible.ListItem
                        Accessible.name: name + " " + pid
                        width: table.width
                        height: 34
                        Divider { x: 16; width: parent.width - 32 }
                        Cells {
                            x: 16
                            width: parent.width - 32
                            anchors.verticalCenter: parent.verticalCenter
                            name: process.name
                            cpu: process.cpu
                            memory: process.memory
                            command: process.command
                            pid: String(process.pid)
                            Row {
                                Layout.preferredWidth: 88
                                spacing: 2
                                visible: process.killable
                                MetalButton {
                                    objectName: "signal-INT-" + process.pid
                                    size: Metal.Compact
                                    style: Metal.Ghost
                                    label: "INT"
                                    tooltip: "Send SIGINT"
                                    onClicked: root.page.sendSignal(process.pid, 2)
                                }
                                MetalButton {
                                    objectName: "signal-KILL-" + process.pid
                                    size: Metal.Compact
                                    style: Metal.Ghost
                                    label: "KILL"
                                    tooltip: "Send SIGKILL"
                                    onClicked: root.page.sendSignal(process.pid, 9)
                                }
                            }
                            Item { Layout.preferredWidth: 88; visible: !process.killable }
                        }
                    }
                }
            }
        }
    }
}
