import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal

// A menu of Qt's own whose keyboard walk also knows Home, End, Page Up and Page Down, as the
// window's other menus do; Up and Down stay Qt's.
Menu {
    id: control
    Component.onCompleted: Metal.walkMenu(control)
}
