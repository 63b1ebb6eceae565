import QtQuick
import Quorline.Metal

// The on/off switch. It shows `checked` as given and reports a click through
// `toggleRequested` with the opposite value; the caller decides and sets `checked`.
ShadowBox {
    id: root

    property bool checked: false
    readonly property var look: Metal.toggleLook(checked, ActivePalette.revision)

    // What assistive technology calls the switch: the title beside it.
    property string label

    signal toggleRequested(bool value)

    Accessible.role: Accessible.CheckBox
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onToggleAction: if (enabled) toggleRequested(Metal.toggleRequest(checked))
    Accessible.onPressAction: if (enabled) toggleRequested(Metal.toggleRequest(checked))

    implicitWidth: 38
    implicitHeight: 22
    width: 38
    height: 22
    radius: 11
    face: look.track  // its gradient and shadows in one write

    ShadowBox {
        objectName: "knob"
        x: root.look.knobX
        y: 3
        width: 16
        height: 16
        radius: 8
        face: root.look.knob
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.toggleRequested(Metal.toggleRequest(root.checked))
    }
}
