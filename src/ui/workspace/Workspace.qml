import QtQuick

// The workspace body. Empty until the workspace layout is drawn here.
Rectangle {
    id: root
    objectName: "workspace"
    property QtObject workspace
    color: "#1b1b1d"
}
