import QtQuick
import Quorline.Metal

// The workspace body. Empty until the workspace layout is drawn here.
Rectangle {
    id: root
    objectName: "workspace"
    property QtObject workspace
    color: ActivePalette.window_bg
}
