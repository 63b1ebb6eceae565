import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.ChatView

// Under the card: the plan limits (opening the usage popover) and the context and speed.
Item {
    id: root
    objectName: "usage-row"
    property ChatViewModel view
    // The view's usage row; the popover is the view's.
    readonly property UsageRowModel usage: view.usage
    readonly property var u: usage.line
    visible: u.shown
    height: visible ? 28 : 0

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: 6
        anchors.leftMargin: 14
        anchors.rightMargin: 20
        spacing: 12
        // One chip per window with a short label, else a line for no limits; a click opens the popover.
        Rectangle {
            id: limitsButton
            objectName: "usage-limits"
            implicitHeight: 22
            implicitWidth: limitsContent.implicitWidth + 12
            radius: 8
            color: limitsMouse.containsMouse ? ActivePalette.hover_veil : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: root.u.limitsTooltip !== "" ? root.u.limitsTooltip : root.u.limitsLabel
            Accessible.onPressAction: root.view.togglePopover(7)
            ToolTip.visible: root.u.limitsTooltip !== "" && limitsMouse.containsMouse
            ToolTip.delay: 600
            ToolTip.text: root.u.limitsTooltip
            Row {
                id: limitsContent
                x: 6
                anchors.verticalCenter: parent.verticalCenter
                spacing: 14
                Text {
                    objectName: "usage-limits-text"
                    visible: root.u.chips.length === 0
                    text: root.u.limitsLabel
                    font.pixelSize: 12
                    color: ActivePalette.text_muted
                }
                Repeater {
                    model: root.u.chips
                    Row {
                        id: usageChip
                        required property var modelData
                        required property int index
                        objectName: Metal.indexedId("usage-chip", index)
                        spacing: 6
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: usageChip.modelData.label
                            font.pixelSize: 12
                            color: ActivePalette.text_muted
                        }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 44; height: 4; radius: 2
                            color: Qt.alpha(ActivePalette.text_muted, 0.22)
                            Rectangle {
                                width: parent.width * usageChip.modelData.fraction; height: parent.height; radius: 2
                                color: usageChip.modelData.barColor
                            }
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: usageChip.modelData.percent
                            font.pixelSize: 12
                            color: ActivePalette.text_secondary
                        }
                    }
                }
            }
            MouseArea {
                id: limitsMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.view.togglePopover(7)
            }
        }
        Item { Layout.fillWidth: true }
        RowLayout {
            spacing: 8
            Text {
                objectName: "context-metric"
                visible: root.u.contextLabel !== ""
                text: root.u.contextLabel
                font.pixelSize: 12
                color: ActivePalette.text_muted
            }
            Text {
                visible: root.u.separator
                text: "·"
                font.pixelSize: 12
                color: Qt.alpha(ActivePalette.text_muted, 0.6)
            }
            Text {
                objectName: "speed-metric"
                visible: root.u.speedLabel !== ""
                text: root.u.speedLabel
                font.pixelSize: 12
                color: ActivePalette.text_muted
            }
        }
    }

    // Made the first time it opens.
    LateLoader {
        wanted: root.view.openPopover === 7
        sourceComponent: ComposerPopup {
            view: root.view
            code: 7
            anchorItem: limitsButton
            PopoverSurface {
                id: panel
                objectName: "usage-popover"
                readonly property var p: root.usage.panel
                width: 300
                Text { leftPadding: 8; topPadding: 6; bottomPadding: 4; text: panel.p.title; font.pixelSize: 12; font.weight: Font.Medium; color: ActivePalette.text_muted }
                Text {
                    objectName: "usage-message"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    visible: panel.p.message !== ""
                    width: parent.width
                    leftPadding: 8; rightPadding: 8; topPadding: 4; bottomPadding: 6
                    wrapMode: Text.Wrap
                    text: panel.p.message
                    font.pixelSize: 12
                    color: ActivePalette.text_muted
                }
                Repeater {
                    model: panel.p.rows
                    Item {
                        id: usageWindow
                        required property var modelData
                        required property int index
                        objectName: Metal.indexedId("usage-window", index)
                        width: parent.width
                        height: windowColumn.implicitHeight + 12
                        Column {
                            id: windowColumn
                            x: 8; y: 6
                            width: parent.width - 16
                            spacing: 5
                            RowLayout {
                                width: parent.width
                                Text { text: usageWindow.modelData.label; font.pointSize: 9.375; color: ActivePalette.text_primary }
                                Item { Layout.fillWidth: true }
                                Text { text: usageWindow.modelData.used; font.pointSize: 9.375; color: ActivePalette.text_secondary }
                            }
                            Rectangle {
                                width: parent.width; height: 5; radius: 2.5
                                color: Qt.alpha(ActivePalette.text_muted, 0.18)
                                Rectangle {
                                    width: parent.width * usageWindow.modelData.fraction; height: parent.height; radius: 2.5
                                    color: usageWindow.modelData.barColor
                                }
                            }
                            Text {
                                visible: usageWindow.modelData.reset !== ""
                                text: usageWindow.modelData.reset
                                font.pointSize: 8.625
                                color: ActivePalette.text_muted
                            }
                        }
                    }
                }
                Rectangle { width: parent.width; height: 1; color: ActivePalette.divider }
                Text { leftPadding: 8; topPadding: 6; bottomPadding: 4; text: "Show limits from"; font.pixelSize: 12; font.weight: Font.Medium; color: ActivePalette.text_muted }
                OptionRowLite {
                    objectName: "usage-source-Claude"
                    width: parent.width
                    label: "Claude"
                    selected: panel.p.claudeSelected
                    onClicked: root.usage.chooseUsageRow("usage-source-Claude")
                }
                OptionRowLite {
                    objectName: "usage-source-Codex"
                    width: parent.width
                    label: "Codex"
                    selected: panel.p.codexSelected
                    onClicked: root.usage.chooseUsageRow("usage-source-Codex")
                }
                Rectangle { width: parent.width; height: 1; color: ActivePalette.divider }
                OptionRowLite {
                    objectName: "usage-bar-hide"
                    width: parent.width
                    label: "Hide usage bar"
                    onClicked: root.usage.chooseUsageRow("usage-bar-hide")
                }
            }
        }
    }
}
