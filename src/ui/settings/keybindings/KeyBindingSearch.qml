import QtQuick
import Quorline.Metal
import Quorline.Settings

// The Keybindings section's body: its search field at full width and, when nothing matches, the
// note that says so.
Column {
    id: root
    property KeyBindingsPage page
    spacing: 4

    Item {
        width: root.width
        height: 54
        SettingsSearchInput {
            id: search
            objectName: "keybindings-search"
            x: 16
            width: parent.width - 32
            anchors.verticalCenter: parent.verticalCenter
            placeholder: "Search keybindings"
            onEdited: (text) => { if (root.page) root.page.setQuery(text) }
            Component.onCompleted: if (root.page) text = root.page.query
        }
    }
    SectionNote {
        objectName: "keybindings-empty"
        visible: root.page !== null && root.page.noMatches
        width: root.width
        text: "No keybindings match your search."
    }
}
