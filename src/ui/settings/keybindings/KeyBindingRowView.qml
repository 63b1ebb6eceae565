import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Settings

// One key binding: its label (with its id as the tooltip), "When" and the situation's tag, and
// its key sequences as keycaps on the right.
Item {
    id: row
    required property int index
    required property string elementId
    required property string bindingId
    required property string label
    required property string when
    required property var keys
    height: Math.max(56, labels.implicitHeight + 24)

    Divider { visible: row.index > 0; x: 16; width: parent.width - 32 }
    Column {
        id: labels
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            objectName: row.elementId
            text: row.label
            color: ActivePalette.text_primary
            font.pixelSize: 14
            font.weight: Font.Medium
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                ToolTip.visible: containsMouse
                ToolTip.delay: 600
                ToolTip.text: row.bindingId
            }
        }
        Row {
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "When"
                color: ActivePalette.text_muted
                font.pixelSize: 12
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: whenText.implicitWidth + 12
                height: whenText.implicitHeight + 4
                radius: 6
                color: Qt.rgba(ActivePalette.text_primary.r, ActivePalette.text_primary.g, ActivePalette.text_primary.b, 0.05)
                Text {
                    id: whenText
                    anchors.centerIn: parent
                    text: row.when
                    color: ActivePalette.text_secondary
                    font.family: "Geist Mono"
                    font.pixelSize: 11
                }
            }
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Repeater {
            model: row.keys
            delegate: Row {
                id: sequence
                required property var modelData
                spacing: 3
                Repeater {
                    model: sequence.modelData
                    delegate: Keycap {
                        required property string modelData
                        label: modelData
                    }
                }
            }
        }
    }
}
