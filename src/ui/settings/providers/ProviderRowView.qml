import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Settings

// A row of a provider instance's page: label, description and note on the left, its control on
// the right (under them when the pane is narrow).
Item {
    id: row
    property string label
    property string description
    property string note
    property bool noteDanger: false
    property bool divided: true
    default property alias control: controlBox.data
    readonly property bool narrow: width < 560
    implicitHeight: Math.max(labels.implicitHeight, narrow ? 0 : controlBox.implicitHeight)
                    + (narrow && controlBox.children.length > 0 ? controlBox.implicitHeight + 10 : 0) + 24
    height: implicitHeight

    Divider { visible: row.divided; x: 16; width: parent.width - 32 }
    ColumnLayout {
        id: labels
        x: 16
        y: 12
        width: row.narrow ? row.width - 32 : Math.max(0, row.width - 48 - controlBox.implicitWidth)
        spacing: 3
        Text {
            visible: row.label.length > 0
            text: row.label
            color: ActivePalette.text_primary
            font.pixelSize: 14
            font.weight: Font.Medium
        }
        Text {
            visible: row.description.length > 0
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: row.description
            color: ActivePalette.text_muted
            font.pixelSize: 12
            lineHeight: 18
            lineHeightMode: Text.FixedHeight
        }
        Text {
            visible: row.note.length > 0
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: row.note
            color: row.noteDanger ? ActivePalette.danger_text : ActivePalette.text_secondary
            font.pixelSize: 12
        }
    }
    Row {
        id: controlBox
        x: row.narrow ? 16 : row.width - 16 - implicitWidth
        y: row.narrow ? labels.y + labels.implicitHeight + 10 : (row.height - implicitHeight) / 2
        spacing: 8
    }
}
