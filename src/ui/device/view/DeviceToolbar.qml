import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.DeviceView

// The device buttons in a raised pill beside the screen, top to bottom; the view decides which
// are enabled and what they do.
ShadowBox {
    id: root
    property DeviceView view
    readonly property bool android: view && view.platform === "android"

    objectName: "device-toolbar"
    width: column.implicitWidth + 12
    height: column.implicitHeight + 12
    radius: width / 2
    gradientFrom: ActivePalette.raised_top
    gradientTo: ActivePalette.raised_bottom
    shadows: ActivePalette.panel_shadow

    Column {
        id: column
        x: 6; y: 6
        spacing: 3

        MetalButton {
            objectName: "device-home"
            size: Metal.Compact; style: Metal.Ghost
            icon: "house"; tooltip: "Home"
            disabled: !root.view || root.view.inputDisabled
            onClicked: root.view.pressButton(0)
        }
        MetalButton {
            objectName: "device-back"
            visible: root.android
            size: Metal.Compact; style: Metal.Ghost
            icon: "chevron-left"; tooltip: "Back"
            disabled: !root.view || root.view.inputDisabled
            onClicked: root.view.pressButton(1)
        }
        MetalButton {
            objectName: "device-recents"
            visible: root.android
            size: Metal.Compact; style: Metal.Ghost
            icon: "square"; tooltip: "Recents"
            disabled: !root.view || root.view.inputDisabled
            onClicked: root.view.pressButton(2)
        }
        MetalButton {
            id: rotateButton
            objectName: "device-rotate"
            size: Metal.Compact; style: Metal.Ghost
            icon: "rotate-ccw"; tooltip: "Rotate device"
            disabled: !root.view || (root.android ? root.view.settingsBusy : root.view.inputDisabled)
            onClicked: root.android ? orientationMenu.popup(rotateButton, -orientationMenu.width - 8, 0) : root.view.rotate()
            MetalMenu {
                id: orientationMenu
                objectName: "device-orientation-menu"
                MenuItem { text: "Portrait"; onTriggered: root.view.chooseOrientation(0) }
                MenuItem { text: "Landscape"; onTriggered: root.view.chooseOrientation(1) }
            }
        }
        MetalButton {
            objectName: "device-appearance"
            size: Metal.Compact; style: Metal.Ghost
            icon: root.view && root.view.dark ? "sun" : "moon"
            tooltip: root.view && root.view.dark ? "Switch device to light mode" : "Switch device to dark mode"
            disabled: !root.view || root.view.settingsBusy || !root.view.darkKnown
            onClicked: root.view.toggleAppearance()
        }
        MetalButton {
            id: textSizeButton
            objectName: "device-text-size"
            size: Metal.Compact; style: Metal.Ghost
            icon: "type"; tooltip: "Device text size"
            disabled: !root.view || root.view.settingsBusy || root.view.textSize < 0
            onClicked: textSizeMenu.popup(textSizeButton, -textSizeMenu.width - 8, 0)
            MetalMenu {
                id: textSizeMenu
                objectName: "device-text-size-menu"
                Repeater {
                    model: ["Small", "Default", "Large", "Extra large"]
                    delegate: MenuItem {
                        required property string modelData
                        required property int index
                        text: modelData
                        checkable: true
                        checked: root.view && root.view.textSize === index
                        onTriggered: root.view.chooseTextSize(index)
                    }
                }
            }
        }
        MetalButton {
            objectName: "device-tools"
            size: Metal.Compact; style: Metal.Ghost
            icon: "sliders-horizontal"; tooltip: "Device tools"
            selected: root.view && root.view.toolsOpen
            onClicked: root.view.toggleTools()
        }
        MetalButton {
            objectName: "device-screenshot"
            size: Metal.Compact; style: Metal.Ghost
            icon: "camera"
            tooltip: root.view && root.view.screenshotBusy ? "Capturing screenshot" : "Save screenshot"
            disabled: !root.view || root.view.screenshotDisabled
            onClicked: root.view.beginScreenshot()
        }
        MetalButton {
            id: moreButton
            objectName: "device-more"
            size: Metal.Compact; style: Metal.Ghost
            icon: "ellipsis"; tooltip: "More device actions"
            onClicked: moreMenu.popup(moreButton, -moreMenu.width - 8, 0)
            MetalMenu {
                id: moreMenu
                objectName: "device-more-menu"
                MenuItem { text: "Float device over chat"; icon.source: Metal.iconSource("picture-in-picture-2", ActivePalette.text_primary); onTriggered: root.view.emitEvent(0) }
                MenuItem { text: "Close device panel"; icon.source: Metal.iconSource("x", ActivePalette.text_primary); onTriggered: root.view.emitEvent(1) }
                MenuSeparator {}
                MenuItem { text: "Power off device"; icon.source: Metal.iconSource("power", ActivePalette.text_primary); onTriggered: root.view.emitEvent(2) }
            }
        }
    }
}
