import QtQuick
import Quorline.Metal
import Quorline.Workspace

// The drawer under the chat column; until the terminal is built it says so.
Rectangle {
    id: root
    property QtObject model
    color: ActivePalette.window_bg
    Divider { anchors.left: parent.left; anchors.right: parent.right; anchors.top: parent.top }
    StandInView { anchors.fill: parent; model: root.model }
}
