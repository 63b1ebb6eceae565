import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Device

// A thread's device panel in the right panel: the resize handle, the card with its tab strip,
// new-tab and close buttons, the notices and error bar, and the well holding the active tab's
// body. Everything shown is the panel's; QML lays it out and forwards the input.
Item {
    id: root
    property DevicePanel model
    width: model ? model.panelWidth : 380
    implicitWidth: width

    MouseArea {
        objectName: "device-resize"
        x: -6
        width: 8
        height: parent.height
        z: 2
        cursorShape: Qt.SplitHCursor
        onPositionChanged: (mouse) => {
            if (!pressed || !root.model) return
            root.model.dragWidth(root.mapToItem(null, root.width, 0).x, mapToItem(null, mouse.x, 0).x)
        }
    }

    ShadowBox {
        id: card
        objectName: "device-panel-card"
        x: 0; y: 12
        width: parent.width - 12
        height: parent.height - 24
        radius: 18
        gradientFrom: ActivePalette.panel_top
        gradientTo: ActivePalette.panel_bottom
        shadows: ActivePalette.panel_shadow

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 44
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                spacing: 4

                ListView {
                    id: tabStrip
                    objectName: "device-tabs"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    Layout.preferredHeight: 28
                    orientation: ListView.Horizontal
                    spacing: 4
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: root.model ? root.model.tabs : null
                    delegate: DeviceTab {
                        panel: root.model
                    }
                }
                MetalButton {
                    objectName: "device-new-tab"
                    icon: "plus"
                    tooltip: "Open another device"
                    size: Metal.Compact; style: Metal.Ghost
                    onClicked: root.model.new_tab()
                }
                MetalButton {
                    objectName: "device-panel-close"
                    icon: "close"
                    tooltip: "Close panel"
                    size: Metal.Compact; style: Metal.Ghost
                    onClicked: root.model.closePanel()
                }
            }

            Repeater {
                model: root.model ? root.model.notices : []
                delegate: Rectangle {
                    id: notice
                    required property string modelData
                    objectName: "device-notice"
                    Layout.fillWidth: true
                    implicitHeight: noticeText.implicitHeight + 14
                    color: "transparent"
                    Text {
                        id: noticeText
                        x: 14; y: 7
                        width: parent.width - 28
                        text: notice.modelData
                        wrapMode: Text.Wrap
                        font.pointSize: 11.5 * 0.75
                        lineHeight: 16; lineHeightMode: Text.FixedHeight
                        color: ActivePalette.text_muted
                    }
                    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: ActivePalette.divider }
                }
            }

            Rectangle {
                objectName: "device-error"
                visible: !!root.model && root.model.error.length > 0
                Layout.fillWidth: true
                implicitHeight: Math.max(errorText.implicitHeight, 24) + 14
                color: Qt.rgba(ActivePalette.danger_text.r, ActivePalette.danger_text.g, ActivePalette.danger_text.b, 0.06)
                RowLayout {
                    x: 14; y: 7
                    width: parent.width - 28
                    spacing: 8
                    Text {
                        id: errorText
                        Layout.fillWidth: true
                        Layout.minimumWidth: 0
                        Layout.alignment: Qt.AlignTop
                        text: root.model ? root.model.error : ""
                        wrapMode: Text.Wrap
                        font.pointSize: 11.5 * 0.75
                        lineHeight: 16; lineHeightMode: Text.FixedHeight
                        color: ActivePalette.danger_text
                    }
                    MetalButton {
                        objectName: "device-error-dismiss"
                        Layout.alignment: Qt.AlignTop
                        icon: "x"
                        tooltip: "Dismiss device error"
                        size: Metal.Compact; style: Metal.Ghost
                        onClicked: root.model.dismiss_error()
                    }
                }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: ActivePalette.divider }
            }

            ShadowBox {
                objectName: "device-body"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 0
                Layout.leftMargin: 6
                Layout.rightMargin: 6
                Layout.bottomMargin: 6
                radius: 12
                clip: true
                gradientFrom: ActivePalette.well_top
                gradientTo: ActivePalette.well_bottom
                shadows: ActivePalette.well_shadow
                DevicePanelBody {
                    anchors.fill: parent
                    panel: root.model
                }
            }
        }
    }
}
