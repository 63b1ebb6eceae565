import QtQuick
import QtQuick.Window

Window {
    objectName: "main-window"
    width: 1280; height: 840
    minimumWidth: 820; minimumHeight: 520
    title: "Quorline Rido"
    visible: true
    Rectangle { anchors.fill: parent; color: "#202020" }
}
