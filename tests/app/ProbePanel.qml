import QtQuick

// The test module's panel: what its view model read from the module's service.
Rectangle {
    property QtObject model
    implicitWidth: 292
    color: "#202020"
    Text {
        objectName: "probe-label"
        anchors.centerIn: parent
        text: model ? model.label : ""
        color: "white"
    }
}
