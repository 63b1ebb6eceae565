import QtQuick
import Quorline.Metal

// The drawer under the chat column; the terminal fills it once it is built.
Rectangle {
    property QtObject model
    color: ActivePalette.window_bg
    Divider { anchors.left: parent.left; anchors.right: parent.right; anchors.top: parent.top }
}
