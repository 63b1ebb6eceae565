import QtQuick
import QtQuick.Layouts
import Quorline.Metal

// A setup status line: the busy light named by the row's id, or a check mark, then its text.
RowLayout {
    id: root
    property string rowId
    property bool busy: false
    property string text
    objectName: rowId
    spacing: 8
    StatusLed {
        objectName: root.rowId + "-light"
        visible: root.busy
        led: Metal.Amber
        pulse: true
    }
    Image {
        visible: !root.busy
        Layout.preferredWidth: 12; Layout.preferredHeight: 12
        source: Metal.iconSource("check", ActivePalette.success)
    }
    Text {
        objectName: root.rowId + "-text"
        Layout.fillWidth: true
        text: root.text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        wrapMode: Text.Wrap
        font.pointSize: 11.5 * 0.75
        color: ActivePalette.text_muted
    }
}
