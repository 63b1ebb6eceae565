import QtQuick
import Quorline.Metal
import Quorline.Terminal

// The drawer's four buttons: split side by side, split stacked, a new terminal, close the active
// one. Their element ids start with `prefix`.
Row {
    id: root
    property TerminalDrawerModel model
    property string prefix
    spacing: 2

    MetalButton {
        objectName: root.prefix + "-split"
        size: Metal.Small
        style: Metal.Ghost
        icon: "square-split-horizontal"
        tooltip: root.model ? root.model.splitTooltip : ""
        onClicked: root.model.split()
    }
    MetalButton {
        objectName: root.prefix + "-split-vertical"
        size: Metal.Small
        style: Metal.Ghost
        icon: "square-split-vertical"
        tooltip: root.model ? root.model.splitVerticalTooltip : ""
        onClicked: root.model.splitVertical()
    }
    MetalButton {
        objectName: root.prefix + "-new"
        size: Metal.Small
        style: Metal.Ghost
        icon: "plus"
        tooltip: root.model ? root.model.newTooltip : ""
        onClicked: root.model.newTerminal()
    }
    MetalButton {
        objectName: root.prefix + "-close"
        size: Metal.Small
        style: Metal.Ghost
        icon: "trash"
        tooltip: root.model ? root.model.closeTooltip : ""
        onClicked: root.model.closeActive()
    }
}
