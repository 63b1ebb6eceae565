import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Assets

// The project menu of a group header: five commands, each an item for a group of one project
// or a submenu of the group's projects. The entries are the sidebar model's (projectMenu).
Menu {
    id: root
    property QtObject sidebar
    property int group: 0
    property var entries: []
    objectName: "legacy-project-menu-" + group
    width: 220

    function openFor(g) {
        group = g
        entries = sidebar.projectMenu(g)
        popup()
    }

    Instantiator {
        model: root.entries
        delegate: QtObject {
            required property var modelData
            readonly property bool single: modelData.items.length === 1
            property var item: single ? plain.createObject(root, { entry: modelData }) : sub.createObject(root, { entry: modelData })
        }
        onObjectAdded: (index, object) => {
            if (object.single) root.insertItem(index, object.item)
            else root.insertMenu(index, object.item)
        }
        onObjectRemoved: (index, object) => {
            if (object.single) root.removeItem(object.item)
            else root.removeMenu(object.item)
        }
    }
    Component {
        id: plain
        MenuItem {
            property var entry
            objectName: "project-menu-" + entry.command
            text: entry.label
            enabled: !entry.items[0].disabled
            icon.source: entry.tinted ? "image://icon/icons/trash.svg?color=" + encodeURIComponent(ActivePalette.danger_text.toString())
                                      : entry.command === 3 ? "image://icon/icons/settings-2.svg?color=" + encodeURIComponent(ActivePalette.text_muted.toString()) : ""
            palette.windowText: entry.tinted ? ActivePalette.danger_text : ActivePalette.text_primary
            onTriggered: root.sidebar.runProjectCommand(entry.command, entry.items[0].project)
        }
    }
    Component {
        id: sub
        Menu {
            id: subMenu
            property var entry
            title: entry.label
            Repeater {
                model: subMenu.entry.items
                delegate: MenuItem {
                    required property var modelData
                    text: modelData.label
                    enabled: !modelData.disabled
                    palette.windowText: subMenu.entry.tinted ? ActivePalette.danger_text : ActivePalette.text_primary
                    onTriggered: root.sidebar.runProjectCommand(subMenu.entry.command, modelData.project)
                }
            }
        }
    }
}
