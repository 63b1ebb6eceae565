import QtQuick
import QtQuick.Layouts
import Quorline.Metal

// The progress view: an icon, the headline, the detail, and the status line with its pulsing
// light (or, failed, the status alone in the danger colour).
ColumnLayout {
    id: root
    property string headline
    property string detail
    property string status
    property bool failed: false
    spacing: 10
    Item { Layout.fillHeight: true }
    Image {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 24; Layout.preferredHeight: 24
        source: Metal.iconSource("smartphone", ActivePalette.text_muted)
    }
    Text {
        Layout.alignment: Qt.AlignHCenter
        text: root.headline
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        font.pixelSize: 14; font.weight: Font.Medium
        color: ActivePalette.text_primary
    }
    Text {
        visible: root.detail.length > 0
        Layout.alignment: Qt.AlignHCenter
        text: root.detail
        font.pixelSize: 12
        color: ActivePalette.text_muted
    }
    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 360
        spacing: 8
        StatusLed {
            objectName: "device-loading"
            visible: !root.failed
            led: Metal.Amber
            pulse: true
        }
        Text {
            objectName: "device-loading-status"
            Layout.minimumWidth: 0
            text: root.status
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pointSize: 12.5 * 0.75
            color: root.failed ? ActivePalette.danger_text : ActivePalette.text_secondary
        }
    }
    Item { Layout.fillHeight: true }
}
