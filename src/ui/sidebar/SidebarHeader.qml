import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Assets
import Quorline.Sidebar
import Quorline.Toolkit
import "tones.js" as Tones

// The sidebar's header: thread search, project scope with its picker, add project, new thread
// and the ordering options.
Item {
    id: root
    // The header's part of the sidebar model, and its options menu's.
    property SidebarHeaderModel model
    property SidebarOptions options
    property alias searchField: search
    // Read once per change of the model's state; every control below binds to it.
    readonly property sidebarHeaderView look: model ? model.look : emptyLook
    property sidebarHeaderView emptyLook
    implicitHeight: headerRow.height + 8
    readonly property real rowHeight: headerRow.height

    Row {
        id: headerRow
        x: 8
        width: root.width - 16
        height: 32
        spacing: 4

        Rectangle {
            id: searchBox
            KeyContext.name: "SidebarSearch"
            Actions.table: root.model ? root.model.searchActions : null
            width: parent.width - actions.width - 4
            height: 32
            radius: 12
            color: ActivePalette.surface_sunken
            border.color: ActivePalette.divider
            clip: true
            Icon { x: 10; anchors.verticalCenter: parent ? parent.verticalCenter : undefined; path: "icons/search.svg"; size: 14
                   color: ActivePalette.text_muted }
            TextInput {
                id: search
                objectName: "sidebar-search"
                cursorDelegate: Caret {}
                x: 32
                width: parent.width - x - (clear.visible ? 26 : 8)
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                font.pixelSize: 13
                color: ActivePalette.text_primary
                clip: true
                text: root.model ? root.model.searchText : ""
                onTextEdited: root.model.searchText = text
                onAccepted: root.model.openHighlightedHit()
                Text { visible: root.look.searchPlaceholder; text: "Search"; color: ActivePalette.text_muted; font: parent.font }
            }
            MetalButton {
                id: clear
                objectName: "clear-search"
                visible: root.look.clearShown
                anchors.right: parent.right; anchors.rightMargin: 6
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                size: Metal.Small; style: Metal.Ghost
                icon: "x"; tooltip: "Clear thread search"
                onClicked: { root.model.dismissSearch(); search.forceActiveFocus() }
            }
        }
        Row {
            id: actions
            spacing: 2
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            Item {
                visible: root.look.projectButtons
                objectName: "project-scope"
                width: 28; height: 28
                MetalButton {
                    visible: root.look.unscoped
                    anchors.centerIn: parent
                    size: Metal.Compact; style: Metal.Ghost
                    icon: "folder"; tooltip: root.look.scopeTooltip
                    selected: root.look.pickerOpen
                    onClicked: root.model.toggleScopePicker()
                }
                Rectangle {
                    visible: root.look.scoped
                    anchors.centerIn: parent
                    width: 26; height: 26; radius: 13
                    color: Tones.color(ActivePalette, scopeMouse.containsMouse ? root.look.scopeHoverFace : root.look.scopeFace)
                    CountBadge { anchors.centerIn: parent; label: root.look.scopeMonogram; index: root.look.scopeColorIndex }
                    MouseArea { id: scopeMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor
                                onClicked: root.model.toggleScopePicker() }
                    ToolTip.visible: scopeMouse.containsMouse
                    ToolTip.text: root.look.scopeTooltip
                }
            }
            MetalButton {
                visible: root.look.projectButtons
                objectName: "add-project"
                size: Metal.Compact; style: Metal.Ghost
                icon: "folder-plus"; tooltip: "Add project"
                onClicked: root.model.addProject()
            }
            Item {
                objectName: "new-thread-tip"
                width: newThread.width; height: newThread.height
                MetalButton {
                    id: newThread
                    objectName: "new-thread"
                    size: Metal.Compact; style: Metal.Ghost
                    icon: "square-pen"
                    opacity: root.look.newThreadOpacity
                    tooltip: root.look.newThreadTooltip
                    onClicked: (modifiers) => root.model.newThread((modifiers & Qt.ShiftModifier) !== 0)
                }
            }
            MetalButton {
                id: optionsButton
                objectName: "sidebar-options"
                size: Metal.Compact; style: Metal.Ghost
                icon: "arrow-up-down"; tooltip: "Sidebar options"
                onClicked: optionsMenu.take({model: root.options, y: optionsButton.height + 4}).open()
                PartLoader { id: optionsMenu; part: Qt.resolvedUrl("SidebarOptionsMenu.qml") }
            }
        }
    }

    // The project-scope picker under the header, made when it first opens.
    PartLoader {
        part: Qt.resolvedUrl("ScopePicker.qml")
        wanted: root.look.pickerOpen
        initial: () => ({model: root.model, header: root})
    }
}
