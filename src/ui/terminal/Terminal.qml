import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Terminal
import Quorline.Toolkit
import Quorline.Workspace

// One terminal: its grid inside 6 px of padding at top and bottom and 10 px at the sides, or the
// message of a terminal that ended; the right button opens its menu. The grid holds the keys: in
// the "Terminal" key context the terminal's own actions come first, and every other key goes to
// the shell through the view's encoder, else as the key's text.
FocusScope {
    id: root
    objectName: "terminal"
    property TerminalView view
    KeyContext.name: "Terminal"
    Actions.table: view ? view.actions : null
    clip: true
    Accessible.role: Accessible.Terminal
    Accessible.name: view ? view.title : ""

    Binding {
        target: root.view
        when: root.view !== null
        property: "palette"
        value: ActivePalette
    }

    // The corners it shares with a rounded card around it.
    property real bottomLeftRadius: 0
    property real bottomRightRadius: 0

    CornerBox {
        anchors.fill: parent
        color: root.view ? root.view.background : "transparent"
        bottomLeftRadius: root.bottomLeftRadius
        bottomRightRadius: root.bottomRightRadius
    }

    TerminalGrid {
        id: grid
        objectName: "terminal-grid"
        x: 10
        y: 6
        width: Math.max(0, parent.width - 20)
        height: Math.max(0, parent.height - 12)
        view: root.view
        visible: root.view !== null && !root.view.ended
        focus: true
    }

    Text {
        objectName: "terminal-ended"
        visible: root.view !== null && root.view.ended
        x: 10
        y: 6
        width: Math.max(0, parent.width - 20)
        wrapMode: Text.Wrap
        text: root.view ? root.view.endedMessage : ""
        color: root.view ? root.view.endedColor : ActivePalette.danger_text
        font.family: "Geist Mono"
        font.pixelSize: 12
        lineHeight: 17
        lineHeightMode: Text.FixedHeight
    }

    Popup {
        id: menu
        parent: grid
        padding: 0
        // Opened near an edge, it moves inside the window rather than past its edge.
        margins: 8
        background: null
        // The side panel and the drawer may both hold this terminal: the one on screen opens it.
        visible: root.visible && root.view !== null && root.view.menu !== null
        x: root.view ? root.view.menuX : 0
        y: root.view ? root.view.menuY : 0
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        onClosed: if (root.view) root.view.closeMenu()
        // The popup takes the menu's size: MenuList sizes itself, not its implicit size.
        contentItem: Item {
            implicitWidth: list.width
            implicitHeight: list.height
            MenuList {
                id: list
                objectName: "terminal-menu"
                menu: root.view ? root.view.menu : null
                focus: true
            }
        }
    }
}
