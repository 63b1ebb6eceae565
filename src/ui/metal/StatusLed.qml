import QtQuick
import Quorline.Metal

// A 6 px status light. With `pulse` its opacity follows a 1.6 s cycle whose phase is kept
// per objectName, so a light made again with the same id carries on where it was.
ShadowBox {
    id: root

    property int led: Metal.Green
    property bool pulse: false
    readonly property var look: Metal.ledLook(led, ActivePalette.revision)

    width: 6
    height: 6
    implicitWidth: 6
    implicitHeight: 6
    radius: 3
    gradientFrom: look.core
    gradientTo: look.rim
    gradientAngle: 150
    gradientToStop: 0.75
    shadows: look.shadows
    opacity: pulse ? Metal.ledPulseOpacity(objectName) : 1

    FrameAnimation {
        running: root.pulse && root.visible
        onTriggered: root.opacity = Metal.ledPulseOpacity(root.objectName)
    }
}
