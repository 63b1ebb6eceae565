import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Settings

// One instance in the list: its badge, name, version and update mark, its light and status, and
// the switch that turns it on or off.
Rectangle {
    id: row
    required property string instanceId
    required property string name
    required property string version
    required property string icon
    required property string accent
    required property string led
    required property string status
    required property bool probing
    required property bool update
    required property bool enabled
    required property bool selected
    property ProvidersPage page
    objectName: "provider-" + instanceId
    Accessible.role: Accessible.ListItem
    Accessible.name: name
    Accessible.onPressAction: row.page.selectInstance(row.instanceId)
    height: 58
    radius: 12
    opacity: enabled ? 1 : 0.6
    color: selected ? ActivePalette.raised_top : rowMouse.containsMouse ? ActivePalette.hover_veil : "transparent"

    MouseArea {
        id: rowMouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.page.selectInstance(row.instanceId)
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 10
        ProviderBadge { icon: row.icon; accent: row.accent; size: 20 }
        Column {
            Layout.fillWidth: true
            spacing: 3
            Row {
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.name
                    color: ActivePalette.text_primary
                    font.pixelSize: 14
                    font.weight: Font.Medium
                }
                MonoLabel { visible: row.version.length > 0; anchors.verticalCenter: parent.verticalCenter; text: row.version }
                Image {
                    visible: row.update
                    anchors.verticalCenter: parent.verticalCenter
                    source: Metal.iconSource("icons/arrow-up.svg", ActivePalette.success_text)
                    sourceSize: Qt.size(12, 12)
                }
            }
            Row {
                spacing: 6
                StatusLed {
                    objectName: "provider-led-" + row.instanceId
                    anchors.verticalCenter: parent.verticalCenter
                    led: row.led === "green" ? Metal.Green : row.led === "amber" ? Metal.Amber
                       : row.led === "red" ? Metal.Red : Metal.Off
                    pulse: row.probing
                }
                Text {
                    width: 150
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.status
                    elide: Text.ElideRight
                    color: ActivePalette.text_muted
                    font.pixelSize: 12
                }
            }
        }
        Toggle {
            objectName: "provider-enabled-" + row.instanceId
            checked: row.enabled
            onToggleRequested: (value) => row.page.setEnabled(row.instanceId, value)
        }
    }
}
