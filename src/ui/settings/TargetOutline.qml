import QtQuick
import Quorline.Metal
import Quorline.Settings

// The jump target's pulse over an element with the search target's id, and where that element
// was laid out (in the page's content), so the page can scroll to it.
Item {
    id: outline
    property SettingsView view
    property string targetId
    property real radius: 10
    readonly property bool hit: targetId.length > 0 && view !== null && view.targetId === targetId
    anchors.fill: parent
    visible: hit
    function report() {
        if (!hit) return
        let at = outline
        while (at.parent && at.objectName !== "settings-body") at = at.parent
        const p = outline.mapToItem(at, 0, 0)
        view.reportTargetBounds(targetId, p.x, p.y, width, height)
    }
    onHitChanged: { report(); if (hit) pulse.restart() }
    Connections {
        target: outline.hit ? outline.view : null
        function onJumpTargetChanged() { outline.report(); pulse.restart() }
        function onRevealFrame() { outline.report() }
    }
    Rectangle {
        objectName: "settings-target"
        anchors.fill: parent
        radius: outline.radius
        color: "transparent"
        border.width: 2
        border.color: Qt.rgba(ActivePalette.primary_top.r, ActivePalette.primary_top.g, ActivePalette.primary_top.b, 0.7)
        opacity: 0
        property real t  // 0, then the animation's
        NumberAnimation on t { id: pulse; from: 0; to: 1; duration: 1300; running: false }
        onTChanged: opacity = Math.pow(Math.sin(2 * Math.PI * t), 2)
    }
}
