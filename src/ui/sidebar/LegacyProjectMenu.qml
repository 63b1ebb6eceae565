import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Assets
import Quorline.Sidebar
import "tones.js" as Tones

// The project menu of a group header: five commands, each an item for a group of one project
// or a submenu of the group's projects. The entries are the project menus' part of the sidebar
// model (`model`, projectMenu).
MetalMenu {
    id: root
    property SidebarProjectMenus model
    property int group: 0
    property list<projectMenuEntryView> entries
    objectName: "legacy-project-menu-" + group
    width: 220

    function openFor(g) {
        group = g
        entries = model.projectMenu(g)
        popup()
    }

    Instantiator {
        model: root.entries
        delegate: QtObject {
            required property projectMenuEntryView modelData
            readonly property bool single: modelData.single
            // Made without a parent (the menu is no item); the menu takes it as it is inserted.
            property var item: single ? plain.createObject(null, { entry: modelData }) : sub.createObject(null, { entry: modelData })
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
            property projectMenuEntryView entry
            objectName: "project-menu-" + entry.command
            text: entry.label
            enabled: entry.enabled
            icon.source: Metal.iconSource(entry.icon, Tones.color(ActivePalette, entry.iconTone))
            palette.windowText: Tones.color(ActivePalette, entry.labelTone)
            onTriggered: root.model.runProjectCommand(entry.command, entry.project)
        }
    }
    Component {
        id: sub
        MetalMenu {
            id: subMenu
            property projectMenuEntryView entry
            title: entry.label
            Repeater {
                model: subMenu.entry.items
                delegate: MenuItem {
                    required property projectMenuItemView modelData
                    text: modelData.label
                    enabled: modelData.enabled
                    palette.windowText: Tones.color(ActivePalette, subMenu.entry.labelTone)
                    onTriggered: root.model.runProjectCommand(subMenu.entry.command, modelData.project)
                }
            }
        }
    }
}
