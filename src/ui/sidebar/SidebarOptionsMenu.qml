import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Sidebar

// The sidebar's ordering options, rebuilt from the settings each time it opens.
Popup {
    id: root
    property SidebarOptions model  // the options' part of the sidebar model
    property list<optionEntry> entries
    objectName: "sidebar-options-menu"
    width: 220
    padding: 4
    onAboutToShow: entries = model.optionsMenu()
    background: PopoverSurface {}
    contentItem: Column {
        spacing: 1
        Repeater {
            model: root.entries
            delegate: Item {
                id: entry
                required property optionEntry modelData
                required property int index
                objectName: "sidebar-option-" + index
                width: 212
                height: modelData.height
                Rectangle { visible: entry.modelData.separatorShown; anchors.centerIn: parent
                            width: parent.width - 8; height: 1; color: ActivePalette.divider }
                Text {
                    visible: entry.modelData.captionShown
                    x: 8; anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    text: entry.modelData.label; font.pixelSize: 11; color: ActivePalette.text_muted
                }
                Rectangle {
                    visible: entry.modelData.choiceShown
                    anchors.fill: parent; radius: 8
                    color: checkMouse.containsMouse ? ActivePalette.hover_veil : "transparent"
                    Text { x: 8; anchors.verticalCenter: parent ? parent.verticalCenter : undefined; text: entry.modelData.label
                           font.pixelSize: 13; color: ActivePalette.text_primary }
                    Text { visible: entry.modelData.checked; anchors.right: parent.right; anchors.rightMargin: 8
                           anchors.verticalCenter: parent ? parent.verticalCenter : undefined; text: "✓"; color: ActivePalette.text_primary }
                    MouseArea { id: checkMouse; anchors.fill: parent; hoverEnabled: true
                                onClicked: { root.model.chooseOption(entry.index); root.close() } }
                }
                Row {
                    visible: entry.modelData.stepperShown
                    x: 8; spacing: 6
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    MetalButton { objectName: "visible-threads-decrease"; size: Metal.Small; icon: "minus"
                                  tooltip: "Decrease visible thread count"
                                  onClicked: { root.model.stepVisibleThreads(-1); root.entries = root.model.optionsMenu() } }
                    Rectangle {
                        width: 40; height: 24; radius: 8
                        color: ActivePalette.surface_sunken
                        Text { objectName: "visible-threads-value"; anchors.centerIn: parent
                               text: entry.modelData.value
                               font.family: "Geist Mono"; font.pixelSize: 12; color: ActivePalette.text_primary }
                    }
                    MetalButton { objectName: "visible-threads-increase"; size: Metal.Small; icon: "plus"
                                  tooltip: "Increase visible thread count"
                                  onClicked: { root.model.stepVisibleThreads(1); root.entries = root.model.optionsMenu() } }
                }
            }
        }
    }
}
