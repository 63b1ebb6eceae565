import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.ChatView
import Quorline.Toolkit
import Quorline.Transcript
import Quorline.Changes

// The chat pane of one thread: the transcript (hosted), the find bar, and under it the
// composer stack. Every decision is the model's (ChatViewModel); this file only lays it out.
Item {
    id: root
    objectName: "chat-view"
    KeyContext.name: "ChatView"
    Actions.table: view ? view.actions : null
    // The thread's pane (ChatPane): its chat view's model, transcript, dock, diff panel and
    // start screen.
    property ChatPane model
    readonly property ChatViewModel view: model ? model.view : null
    readonly property QtObject session: model ? model.session : null
    readonly property TurnDiffPanel diffPanel: model ? model.diffPanel : null
    readonly property StartScreenModel startScreen: model ? model.startScreen : null
    // Scrolls the transcript to a timeline item (a subagent's call).
    function revealItem(item) { return transcript.revealItem(item) }
    Connections {
        target: root.model
        function onRevealRequested(item) { root.revealItem(item) }
    }
    // The models' colours follow the window's palette.
    Binding { target: root.view; property: "palette"; value: ActivePalette; when: root.view !== null }
    Binding { target: root.view; property: "frameWindow"; value: root.Window.window; when: root.view !== null }
    Binding { target: root.diffPanel; property: "palette"; value: ActivePalette; when: root.diffPanel !== null }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The find bar and the changes panel are made when first shown and kept; the start screen
        // only while it shows.
        LateLoader {
            Layout.fillWidth: true
            wanted: visible
            visible: !!root.view && root.view.find.open
            sourceComponent: Component { FindBar { model: root.view.find } }
        }

        Item {
            id: transcriptHost
            objectName: "transcript-host"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            Transcript {
                id: transcript
                anchors.fill: parent
                visible: !!root.view && root.view.hasItems && !root.view.itemsLoading && !root.diffPanel.open
                model: root.model ? root.model.transcript : null
                maxRowWidth: root.view ? root.view.maxWidth : 736
                // Scrolled away from the end, the composer may fold to one line (not while the
                // list only catches up with new rows).
                onFollowingChanged: if (root.view) root.view.composer.setScrolledAway(!following)
            }
            Loader {
                anchors.fill: parent
                active: !!root.view && !root.view.hasItems && !root.view.itemsLoading && !root.diffPanel.open
                sourceComponent: Component { StartScreen { model: root.startScreen } }
            }
            // While a long thread's items are read from its file.
            Text {
                objectName: "chat-loading"
                anchors.centerIn: parent
                visible: !!root.view && root.view.itemsLoading && !root.diffPanel.open
                text: "Loading…"
                font.pixelSize: 13
                color: ActivePalette.text_muted
            }
            // It takes the keys while open (Esc closes it), as a focus scope passes them on.
            LateLoader {
                anchors.fill: parent
                wanted: visible
                visible: !!root.diffPanel && root.diffPanel.open
                focus: visible
                sourceComponent: Component { DiffView { panel: root.diffPanel } }
            }
            Connections {
                target: root.view
                function onFollowEnd() { transcript.scrollToEnd() }
            }
            Connections {
                target: root.view ? root.view.find : null
                function onScrollToItem(i) { transcript.revealItem(i) }
            }
        }

        ComposerStack {
            Layout.fillWidth: true
            view: root.view
            dock: root.model ? root.model.dock : null
        }
    }
}
