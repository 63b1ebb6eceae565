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
    property QtObject sidebar
    property alias searchField: search
    // Read once per change of the model's state; every control below binds to it.
    readonly property sidebarHeaderView look: sidebar ? sidebar.header : emptyLook
    property sidebarHeaderView emptyLook
    implicitHeight: headerRow.height + 8

    Row {
        id: headerRow
        x: 8
        width: root.width - 16
        height: 32
        spacing: 4

        Rectangle {
            id: searchBox
            KeyContext.name: "SidebarSearch"
            Actions.table: root.sidebar ? root.sidebar.searchActions : null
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
                text: root.sidebar ? root.sidebar.searchText : ""
                onTextEdited: root.sidebar.searchText = text
                onAccepted: root.sidebar.openHighlightedHit()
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
                onClicked: { root.sidebar.dismissSearch(); search.forceActiveFocus() }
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
                    onClicked: root.sidebar.toggleScopePicker()
                }
                Rectangle {
                    visible: root.look.scoped
                    anchors.centerIn: parent
                    width: 26; height: 26; radius: 13
                    color: Tones.color(ActivePalette, scopeMouse.containsMouse ? root.look.scopeHoverFace : root.look.scopeFace)
                    CountBadge { anchors.centerIn: parent; label: root.look.scopeMonogram; index: root.look.scopeColorIndex }
                    MouseArea { id: scopeMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor
                                onClicked: root.sidebar.toggleScopePicker() }
                    ToolTip.visible: scopeMouse.containsMouse
                    ToolTip.text: root.look.scopeTooltip
                }
            }
            MetalButton {
                visible: root.look.projectButtons
                objectName: "add-project"
                size: Metal.Compact; style: Metal.Ghost
                icon: "folder-plus"; tooltip: "Add project"
                onClicked: root.sidebar.addProject()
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
                    onClicked: root.sidebar.newThread((Qt.application.keyboardModifiers & Qt.ShiftModifier) !== 0)
                }
            }
            MetalButton {
                id: optionsButton
                objectName: "sidebar-options"
                size: Metal.Compact; style: Metal.Ghost
                icon: "arrow-up-down"; tooltip: "Sidebar options"
                onClicked: optionsMenu.open()
                SidebarOptionsMenu { id: optionsMenu; sidebar: root.sidebar; y: optionsButton.height + 4 }
            }
        }
    }

    // The project-scope picker under the header.
    Popup {
        id: picker
        objectName: "scope-picker"
        visible: root.look.pickerOpen
        x: 8; y: headerRow.height + 4
        width: Math.min(288, root.width - 16)
        padding: 4
        // Escape is the field's Dismiss, through the key map.
        closePolicy: Popup.CloseOnPressOutside
        onClosed: if (root.look.pickerOpen) root.sidebar.dismissScopePicker()
        onOpened: scopeSearch.forceActiveFocus()
        background: PopoverSurface {}
        contentItem: Column {
            KeyContext.name: "ScopePicker"
            Actions.table: root.sidebar ? root.sidebar.scopeActions : null
            spacing: 1
            Rectangle {
                width: parent.width; height: 32; radius: 10
                color: ActivePalette.surface_sunken
                border.color: ActivePalette.divider
                Icon { x: 8; anchors.verticalCenter: parent ? parent.verticalCenter : undefined; path: "icons/search.svg"; size: 14
                       color: ActivePalette.text_muted }
                TextInput {
                    id: scopeSearch
                    objectName: "scope-search"
                    cursorDelegate: Caret {}
                    x: 30; width: parent.width - 38
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    font.pixelSize: 13
                    color: ActivePalette.text_primary
                    text: root.sidebar ? root.sidebar.scopeQuery : ""
                    onTextEdited: root.sidebar.scopeQuery = text
                    onAccepted: root.sidebar.selectScopeChoice(root.sidebar.searchSelection)
                    Text { visible: root.look.scopePlaceholder; text: "Search projects..."; color: ActivePalette.text_muted
                           font: parent.font }
                }
            }
            Text {
                visible: root.look.noScopeMatch
                padding: 8
                text: "No matching projects."
                font.pixelSize: 13
                color: ActivePalette.text_muted
            }
            ListView {
                objectName: "scope-choices"
                width: parent.width
                height: Math.min(320, contentHeight)
                spacing: 1
                clip: true
                model: root.sidebar ? root.sidebar.scopeChoices : []
                delegate: Rectangle {
                    required property scopeChoice modelData
                    required property int index
                    objectName: "scope-choice-" + index
                    width: ListView.view.width; height: 32; radius: 10
                    color: Tones.color(ActivePalette, choiceMouse.containsMouse ? modelData.hoverFace : modelData.face)
                    // A left click picks the choice; a right press on it opens the settings.
                    MouseArea { id: choiceMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor
                                acceptedButtons: Qt.LeftButton | Qt.RightButton
                                onPressed: (mouse) => { if (mouse.button === Qt.RightButton)
                                                            root.sidebar.openSettingsFromScopeChoice() }
                                onClicked: (mouse) => { if (mouse.button === Qt.LeftButton) root.sidebar.selectScopeChoice(index) } }
                    Row {
                        x: 8; spacing: 8
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        Icon { visible: modelData.folderShown; path: "icons/folder.svg"; size: 15; color: ActivePalette.text_secondary }
                        CountBadge { visible: modelData.badgeShown; label: modelData.monogram; index: modelData.colorIndex
                                     anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                        Text { text: modelData.label; font.pixelSize: 13; color: ActivePalette.text_primary
                               elide: Text.ElideRight; width: 150 }
                        MonoPill { visible: modelData.pillShown; caption: modelData.pill }
                    }
                    MetalButton {
                        visible: modelData.settingsShown
                        objectName: "scope-settings-" + modelData.project
                        anchors.right: parent.right; anchors.rightMargin: 4
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        size: Metal.Small; style: Metal.Ghost
                        icon: "settings-2"; tooltip: modelData.settingsTooltip
                        onClicked: root.sidebar.openProjectSettings(modelData.project)
                    }
                }
            }
        }
    }
}
