import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Assets

// A breathing terminal icon while the thread's terminal processes run; still in a row waiting in
// the list's pool (disabled).
Item {
    id: root
    property string threadId: ""
    property string tooltip: ""
    objectName: "terminal-processes-" + threadId
    width: 14; height: 14
    Icon {
        id: icon
        size: 14
        path: "icons/terminal.svg"
        color: ActivePalette.success
        property real t  // 0, then the animation's
        NumberAnimation on t { objectName: "terminal-pulse-" + root.threadId; from: 0; to: 1; duration: 1600
                               loops: Animation.Infinite; running: root.visible && root.enabled }
        readonly property real s: Math.sin(2 * Math.PI * t)
        opacity: 0.4 + 0.6 * (((s * s * s + s) / 2) + 1) / 2
    }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.text: root.tooltip
}
