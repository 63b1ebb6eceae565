import QtQuick
import Quorline.Metal

// The raised card of a section: its items stacked, a divider between two of them.
Rectangle {
    id: root
    default property alias rows: column.data
    height: column.height
    radius: 18
    gradient: Gradient {
        GradientStop { position: 0; color: ActivePalette.raised_top }
        GradientStop { position: 1; color: ActivePalette.raised_bottom }
    }
    Column {
        id: column
        width: root.width
    }
    Repeater {
        model: Math.max(0, column.children.length - 1)
        delegate: Divider {
            required property int index
            x: 16
            width: root.width - 32
            y: column.children[index + 1] ? column.children[index + 1].y : 0
        }
    }
}
