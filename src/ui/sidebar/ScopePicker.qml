import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Assets
import Quorline.Sidebar
import Quorline.Toolkit
import "tones.js" as Tones

// The project-scope picker under the sidebar's header (`header`), made when it first opens; the
// header's part of the sidebar model (`model`) decides it.
Popup {
    id: root
    property SidebarHeaderModel model
    property SidebarHeader header
    readonly property sidebarHeaderView look: header.look
    objectName: "scope-picker"
    visible: root.look.pickerOpen
    x: 8; y: header.rowHeight + 4
    width: Math.min(288, header.width - 16)
    padding: 4
    // Escape is the field's Dismiss, through the key map.
    closePolicy: Popup.CloseOnPressOutside
    onClosed: if (root.look.pickerOpen) root.model.dismissScopePicker()
    onOpened: scopeSearch.forceActiveFocus()
    background: PopoverSurface {}
    contentItem: Column {
        KeyContext.name: "ScopePicker"
        Actions.table: root.model ? root.model.scopeActions : null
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
                text: root.model ? root.model.scopeQuery : ""
                onTextEdited: root.model.scopeQuery = text
                onAccepted: root.model.selectScopeChoice(root.model.searchSelection)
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
            model: root.model ? root.model.scopeChoices : []
            delegate: Rectangle {
                id: scopeChoice
                required property scopeChoice modelData
                required property int index
                objectName: "scope-choice-" + index
                width: ListView.view.width; height: 32; radius: 10
                color: Tones.color(ActivePalette, choiceMouse.containsMouse ? modelData.hoverFace : modelData.face)
                // A left click picks the choice; a right press on it opens the settings.
                MouseArea { id: choiceMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor
                            acceptedButtons: Qt.LeftButton | Qt.RightButton
                            onPressed: (mouse) => { if (mouse.button === Qt.RightButton)
                                                        root.model.openSettingsFromScopeChoice() }
                            onClicked: (mouse) => { if (mouse.button === Qt.LeftButton) root.model.selectScopeChoice(index) } }
                Row {
                    x: 8; spacing: 8
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    Icon { visible: scopeChoice.modelData.folderShown; path: "icons/folder.svg"; size: 15; color: ActivePalette.text_secondary }
                    CountBadge { visible: scopeChoice.modelData.badgeShown; label: scopeChoice.modelData.monogram; index: scopeChoice.modelData.colorIndex
                                 anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                    Text { text: scopeChoice.modelData.label; font.pixelSize: 13; color: ActivePalette.text_primary
                           elide: Text.ElideRight; width: 150 }
                    MonoPill { visible: scopeChoice.modelData.pillShown; caption: scopeChoice.modelData.pill }
                }
                MetalButton {
                    visible: scopeChoice.modelData.settingsShown
                    objectName: "scope-settings-" + scopeChoice.modelData.project
                    anchors.right: parent.right; anchors.rightMargin: 4
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    size: Metal.Small; style: Metal.Ghost
                    icon: "settings-2"; tooltip: scopeChoice.modelData.settingsTooltip
                    onClicked: root.model.openProjectSettings(modelData.project)
                }
            }
        }
    }
}
