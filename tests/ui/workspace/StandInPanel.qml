import QtQuick

// The stand-in feature's panel: its model's label, and a button that calls the model.
Rectangle {
    property QtObject model
    implicitWidth: 292
    color: "#202020"
    Text {
        objectName: "standin-label"
        anchors.centerIn: parent
        text: model ? model.label : ""
        color: "white"
    }
}
