import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Pickers
import Quorline.ChatView

// Model, reasoning, access and Plan/Build chips; what does not fit is shrunk to its icon and
// then folded into the overflow popover (the model decides which).
Item {
    id: root
    property ChatViewModel view
    // The view's controls row; the popovers are the view's.
    readonly property ControlsRowModel controls: view.controls
    readonly property var c: controls.chips
    implicitHeight: 28
    clip: false

    MetalButton {
        objectName: "open-provider-settings"
        visible: root.c.noProvider
        icon: "icons/circle-alert.svg"
        label: "Open provider settings"
        size: Metal.Compact
        style: Metal.Ghost
        onClicked: root.controls.openProviderSettings()
    }

    RowLayout {
        visible: !root.c.noProvider
        anchors.left: parent.left
        anchors.leftMargin: -10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        MetalButton {
            id: modelChip
            objectName: "model"
            label: root.c.modelLabel
            tooltip: root.c.modelTooltip
            truncate: true
            caret: true
            size: Metal.Compact
            style: Metal.Ghost
            onClicked: root.view.togglePopover(0)
            Layout.maximumWidth: 260
        }
        Separator { visible: traitsChip.visible }
        MetalButton {
            id: traitsChip
            objectName: "traits"
            visible: root.c.reasoningShown
            icon: "icons/brain.svg"
            label: root.c.reasoningLabel
            tooltip: root.c.reasoningTooltip
            caret: true
            size: Metal.Compact
            style: Metal.Ghost
            onClicked: root.view.togglePopover(1)
        }
        Separator { visible: accessChip.visible }
        MetalButton {
            id: accessChip
            objectName: "access"
            visible: root.c.accessShown
            icon: root.c.accessIcon
            label: root.c.accessLabel
            tooltip: root.c.accessTooltip
            caret: true
            size: Metal.Compact
            style: Metal.Ghost
            onClicked: root.view.togglePopover(2)
        }
        Separator { visible: planToggle.visible }
        MetalButton {
            id: planToggle
            objectName: "plan-toggle"
            visible: root.c.planShown
            icon: root.c.planIcon
            label: root.c.planLabel
            tooltip: root.c.planTooltip
            selected: root.c.planActive
            size: Metal.Compact
            style: Metal.Ghost
            onClicked: root.controls.togglePlan()
        }
        MetalButton {
            id: moreChip
            objectName: "composer-more"
            visible: root.c.overflow
            icon: "icons/ellipsis.svg"
            tooltip: "More composer controls"
            size: Metal.Compact
            style: Metal.Ghost
            onClicked: root.view.togglePopover(3)
        }
    }

    component Separator: Rectangle {
        implicitWidth: 1
        implicitHeight: 16
        Layout.leftMargin: 2
        Layout.rightMargin: 2
        color: ActivePalette.divider
    }

    // Each popover opens upward from its chip, left edges aligned. Made the first time it opens.
    LateLoader {
        wanted: root.view.openPopover === 0
        sourceComponent: ComposerPopup {
            view: root.view
            code: 0
            anchorItem: modelChip
            // The keys are in its search field: Escape closes it there (the popover's actions).
            ModelPicker { objectName: "model-popover"; picker: root.controls.modelPicker }
        }
    }
    LateLoader {
        wanted: root.view.openPopover === 1
        sourceComponent: ComposerPopup {
            view: root.view
            code: 1
            anchorItem: traitsChip
            ReasoningPopover { objectName: "traits-popover"; picker: root.controls.reasoningPicker }
        }
    }
    LateLoader {
        wanted: root.view.openPopover === 2
        sourceComponent: ComposerPopup {
            view: root.view
            code: 2
            anchorItem: accessChip
            AccessPopover { objectName: "access-popover"; picker: root.controls.accessPicker }
        }
    }
    LateLoader {
        wanted: root.view.openPopover === 3
        sourceComponent: ComposerPopup {
            view: root.view
            code: 3
            anchorItem: moreChip
            OverflowPopover { objectName: "overflow-popover"; model: root.controls }
        }
    }
}
