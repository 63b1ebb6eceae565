import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.ChatDock
import Quorline.ChatView

// Under the transcript: the status line, the dock (hosted), the completion menu, the card and
// the usage row, centred and capped by the chat width setting.
Item {
    id: root
    objectName: "composer-stack"
    property ChatViewModel view
    // The thread's DockModel (its chat pane's).
    property DockModel dock: null
    implicitWidth: 0
    implicitHeight: column.implicitHeight + 20

    Column {
        id: column
        width: Math.min(root.width - 48, root.view.maxWidth)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 0

        // Made while the thread's worktree is being set up.
        Loader {
            width: column.width
            active: root.view.setupPanel.panel.shown
            visible: active
            sourceComponent: Component { SetupPanel { model: root.view.setupPanel } }
        }
        StatusLine {
            width: column.width
            model: root.view.statusLine
        }
        Item {
            objectName: "dock-host"
            width: column.width
            height: childrenRect.height
            Dock {
                width: parent.width
                model: root.dock
            }
        }
        // Made the first time it shows.
        LateLoader {
            width: column.width
            visible: root.view.menu.rows.length > 0 || root.view.menu.emptyText.length > 0
            wanted: visible
            sourceComponent: CommandMenu {
                width: column.width
                model: root.view.menu
            }
        }
        Item {
            width: column.width
            height: card.height + strip.height - (strip.visible ? 16 : 0)
            // Made when first shown (its popovers with it); the strip sizes itself.
            LateLoader {
                id: strip
                x: 22
                y: card.height - 16
                width: parent.width - 44
                visible: root.view.strip.bar.shown
                wanted: visible
                sourceComponent: Component { EnvironmentStrip { view: root.view } }
            }
            ComposerCard {
                id: card
                width: parent.width
                view: root.view
            }
        }
        UsageRow {
            width: column.width
            view: root.view
        }
    }
}
