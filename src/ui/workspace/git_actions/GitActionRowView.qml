import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.GitActions

// The project panel's git action row: inert "Commit" until the status is known, the running
// action with its time, or the quick button with the options dropdown.
Item {
    id: root
    property GitActionRow row: null
    implicitHeight: 32
    Binding { target: root.row; property: "palette"; value: ActivePalette; when: !!root.row }

    RowLayout {
        anchors.fill: parent
        visible: !!root.row && root.row.form === "inert"
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 10
        Image { sourceSize: Qt.size(15, 15); source: Metal.iconSource("git-commit-horizontal", ActivePalette.text_secondary) }
        Text { Layout.fillWidth: true; text: "Commit"; font.pointSize: 13.5 * 0.75; font.weight: Font.Medium; color: ActivePalette.text_muted }
    }

    RowLayout {
        anchors.fill: parent
        visible: !!root.row && root.row.form === "busy"
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 10
        StatusLed { objectName: "git-running"; led: Metal.Green; pulse: true }
        Text {
            objectName: "git-busy-text"
            Layout.fillWidth: true
            text: root.row ? root.row.busyText : ""
            elide: Text.ElideRight
            font.pixelSize: 13
            color: ActivePalette.text_secondary
        }
        Text { text: root.row ? root.row.elapsed : ""; font.pixelSize: 12; color: ActivePalette.text_muted }
    }

    Rectangle {
        anchors.fill: parent
        visible: !!root.row && root.row.form === "quick"
        radius: 10
        color: hover.hovered ? ActivePalette.hover_veil : "transparent"
        HoverHandler { id: hover }
        RowLayout {
            anchors.fill: parent
            spacing: 0
            Item {
                objectName: "git-quick-action"
                Accessible.role: Accessible.Button
                Accessible.name: root.row ? root.row.label : ""
                Accessible.description: root.row ? root.row.tooltip : ""
                Accessible.onPressAction: root.row.click()
                Layout.fillWidth: true
                Layout.fillHeight: true
                ToolTip.visible: !!root.row && root.row.tooltip.length > 0 && quickMouse.containsMouse
                ToolTip.delay: 600
                ToolTip.text: root.row ? root.row.tooltip : ""
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    spacing: 10
                    Image { sourceSize: Qt.size(16, 16); source: Metal.iconSource(root.row ? root.row.icon : "info", ActivePalette.text_muted) }
                    Text {
                        objectName: "git-quick-label"
                        Layout.fillWidth: true
                        text: root.row ? root.row.label : ""
                        elide: Text.ElideRight
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: root.row ? root.row.textColor : "transparent"
                    }
                }
                MouseArea {
                    id: quickMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.row.click()
                }
            }
            Rectangle { Layout.preferredWidth: 1; Layout.preferredHeight: 16; color: ActivePalette.divider }
            MetalButton {
                id: options
                objectName: "git-action-options"
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                style: Metal.Ghost
                icon: "chevron-down"
                tooltip: "Git action options"
                onClicked: {
                    const p = options.mapToItem(null, 0, options.height + 4)
                    root.row.openOptions(p.x, p.y)
                }
            }
        }
    }
}
