import QtQuick
import Quorline.Metal

// One row of a Connections card: an optional light before the label, the label and its
// description, and the row's controls on the right; a divider above every row but the first.
Item {
    id: row
    property string label
    property string description
    property bool first: false
    property bool hasLight: false
    property int light: Metal.Off
    property bool lightPulse: false
    property string lightId
    default property alias controls: controlRow.data

    width: parent ? parent.width : 0
    implicitHeight: Math.max(texts.implicitHeight, controlRow.implicitHeight) + 24
    height: implicitHeight

    Divider { visible: !row.first; x: 16; width: row.width - 32 }
    StatusLed {
        id: lead
        objectName: row.lightId
        visible: row.hasLight
        x: 18
        y: 12 + 7
        led: row.light
        pulse: row.lightPulse
    }
    Column {
        id: texts
        x: row.hasLight ? 34 : 16
        y: 12
        width: row.width - x - controlRow.width - 32
        spacing: 3
        Text {
            width: parent.width
            text: row.label
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: Font.Medium
            color: ActivePalette.text_primary
        }
        Text {
            width: parent.width
            visible: row.description.length > 0
            text: row.description
            // The status line (connected, retrying, refused) is for a screen reader too.
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            wrapMode: Text.Wrap
            font.pixelSize: 12
            lineHeight: 17
            lineHeightMode: Text.FixedHeight
            color: ActivePalette.text_muted
        }
    }
    Row {
        id: controlRow
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
    }
}
