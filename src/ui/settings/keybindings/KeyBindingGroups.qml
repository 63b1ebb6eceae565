import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Settings

// The key bindings by group: a titled card per group with matching rows, each row its label,
// the situation it applies in and its keycaps.
Column {
    id: root
    property KeyBindingsPage page
    spacing: 32

    Repeater {
        model: root.page ? root.page.groups : null
        delegate: Column {
            id: group
            required property string title
            required property bool shown
            required property QtObject rows
            objectName: "keybinding-group-" + title
            visible: shown
            width: root.width
            spacing: 10

            Item {
                width: group.width
                height: 28
                Text {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: group.title
                    color: ActivePalette.text_secondary
                    font.pixelSize: 14
                    font.weight: Font.Medium
                }
            }
            Rectangle {
                width: group.width
                height: groupRows.height
                radius: 18
                gradient: Gradient {
                    GradientStop { position: 0; color: ActivePalette.raised_top }
                    GradientStop { position: 1; color: ActivePalette.raised_bottom }
                }
                Column {
                    id: groupRows
                    width: group.width
                    Repeater {
                        model: group.rows
                        delegate: KeyBindingRowView { width: groupRows.width }
                    }
                }
            }
        }
    }
}
