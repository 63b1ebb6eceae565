import QtQuick
import Quorline.Metal

// The jump target's pulse over the item it fills, and where that item was laid out: for a bare
// section, a header, or a part of a page that a search result names.
Item {
    id: outline
    property QtObject view  // the settings view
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
        outline.view.reportTargetBounds(targetId, p.x, p.y, width, height)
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
        property real t: 0
        NumberAnimation on t { id: pulse; from: 0; to: 1; duration: 1300; running: false }
        onTChanged: opacity = Math.pow(Math.sin(2 * Math.PI * t), 2)
    }
}
