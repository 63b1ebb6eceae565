import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Device

// One simulator or emulator of the lists, under its section's header when it is the first of
// its platform; a click opens it.
Column {
    id: root
    required property string deviceId
    required property string name
    required property string detail
    required property string action
    required property string section
    required property bool firstInSection
    property DevicePanel panel
    spacing: 8
    topPadding: firstInSection ? 14 : 0

    RowLayout {
        visible: root.firstInSection
        spacing: 8
        Image {
            Layout.preferredWidth: 14; Layout.preferredHeight: 14
            source: Metal.iconSource("smartphone", ActivePalette.text_muted)
        }
        Text {
            objectName: "device-section-" + root.section
            text: root.section
            font.pointSize: 12.5 * 0.75; font.weight: Font.Medium
            color: ActivePalette.text_muted
        }
    }

    ShadowBox {
        width: root.width
        height: 52
        radius: root.firstInSection ? 14 : 10
        gradientFrom: ActivePalette.well_top
        gradientTo: ActivePalette.well_bottom
        shadows: ActivePalette.well_shadow

        Rectangle {
            objectName: "device-row-" + root.deviceId
            anchors.fill: parent
            anchors.margins: 4
            radius: 10
            color: hover.hovered ? ActivePalette.hover_veil : "transparent"
            HoverHandler { id: hover }
            TapHandler { onTapped: root.panel.openRow(root.deviceId) }
            Accessible.role: Accessible.Button
            Accessible.name: root.name
            Accessible.description: root.detail + " · " + root.action
            Accessible.onPressAction: root.panel.openRow(root.deviceId)

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                spacing: 12
                ShadowBox {
                    Layout.preferredWidth: 32; Layout.preferredHeight: 32
                    radius: 8
                    gradientFrom: ActivePalette.well_top
                    gradientTo: ActivePalette.well_bottom
                    shadows: ActivePalette.well_shadow
                    Image {
                        anchors.centerIn: parent
                        width: 15; height: 15
                        source: Metal.iconSource("smartphone", ActivePalette.text_secondary)
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    spacing: 1
                    Text {
                        Layout.fillWidth: true
                        text: root.name
                        elide: Text.ElideRight
                        font.pixelSize: 13; font.weight: Font.Medium
                        color: ActivePalette.text_primary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: root.detail
                        elide: Text.ElideRight
                        font.pointSize: 11.5 * 0.75
                        color: ActivePalette.text_muted
                    }
                }
                Text {
                    text: root.action
                    font.pointSize: 11.5 * 0.75
                    color: ActivePalette.text_muted
                }
            }
        }
    }
}
