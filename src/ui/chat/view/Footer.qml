import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal

// The card's footer: attach, the context meter, and send, stop or the plan's buttons.
RowLayout {
    id: root
    property QtObject view
    readonly property var f: view.footer
    spacing: 4

    MetalButton {
        objectName: "attach"
        visible: root.f.attachShown === true
        icon: "icons/paperclip.svg"
        tooltip: "Attach files"
        size: Metal.Compact
        style: Metal.Ghost
        onClicked: root.view.pickAttachments()
    }
    Item {
        objectName: "context-meter"
        visible: root.f.contextMeter === true
        implicitWidth: 28
        implicitHeight: 28
        Rectangle {
            objectName: "context-meter-ring"
            anchors.fill: parent
            radius: 8
            color: ringHover.hovered ? ActivePalette.hover_veil : "transparent"
            HoverHandler { id: ringHover }
            Text {
                objectName: "context-progress"
                anchors.centerIn: parent
                font.pixelSize: 9
                color: ActivePalette.text_muted
                text: root.f.contextKnown ? root.f.contextText : "?"
            }
            ToolTip.visible: ringHover.hovered
            ToolTip.delay: 150
            ToolTip.text: root.f.contextKnown ? "Context Window " + root.f.contextText : "Context Window unknown"
        }
    }
    MetalButton {
        objectName: "plan-refine"
        visible: root.f.planButtons === true && root.f.planRefine === true
        label: "Refine"
        style: Metal.Primary
        onClicked: root.view.send(false)
    }
    MetalButton {
        objectName: "plan-implement"
        visible: root.f.planButtons === true && root.f.planRefine !== true
        label: "Implement"
        style: Metal.Primary
        onClicked: root.view.send(false)
    }
    MetalButton {
        objectName: "stop"
        visible: root.f.planButtons !== true && root.f.stopShown === true
        icon: "icons/square.svg"
        tooltip: "Interrupt"
        style: Metal.Danger
        onClicked: root.view.stop()
    }
    MetalButton {
        id: sendButton
        objectName: "send"
        visible: root.f.planButtons !== true && root.f.stopShown !== true
        icon: root.f.sendIcon || "icons/arrow-up.svg"
        tooltip: root.f.sendTooltip || ""
        disabled: root.f.sendEnabled !== true
        style: Metal.Primary
        // Ctrl-click sends the other way (queue or steer).
        onClicked: root.view.send((sendMods.modifiers & Qt.ControlModifier) !== 0)
        HoverHandler { id: sendMods }
    }
}
