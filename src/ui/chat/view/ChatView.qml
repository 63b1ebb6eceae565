import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.ChatView
import Quorline.Toolkit
import Quorline.Transcript

// The chat pane of one thread: the transcript (hosted), the find bar, and under it the
// composer stack. Every decision is the model's (ChatViewModel); this file only lays it out.
Item {
    id: root
    objectName: "chat-view"
    KeyContext.name: "ChatView"
    Actions.table: view.actions
    property QtObject workspace
    property QtObject session
    property QtObject catalog
    readonly property alias model: view
    readonly property alias diffPanel: diffPanel
    readonly property alias startScreen: startModel
    // The start screen's "Add project": the window opens its project palette.
    signal addProjectRequested()
    // Scrolls the transcript to a timeline item (a subagent's call).
    function revealItem(item) { return transcript.revealItem(item) }

    ChatViewModel {
        id: view
        workspace: root.workspace
        session: root.session
        catalog: root.catalog
        diffPanel: diffPanel
        palette: ActivePalette
    }
    TurnDiffPanel {
        id: diffPanel
        session: root.session
        palette: ActivePalette
    }
    StartScreenModel {
        id: startModel
        workspace: root.workspace
        session: root.session
        view: view
        onAddProjectRequested: root.addProjectRequested()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        FindBar {
            Layout.fillWidth: true
            view: view
            visible: view.findOpen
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
                visible: view.hasItems && !diffPanel.open
                session: root.session
                foldTurns: view.foldTurns
                showCosts: view.showCosts
                maxRowWidth: view.maxWidth
                onOpenDiff: (turn, path) => diffPanel.openDiff(turn, path)
                // Scrolled away from the end, the composer may fold to one line (not while the
                // list only catches up with new rows).
                onFollowingChanged: view.setScrolledAway(!following)
            }
            StartScreen {
                id: startScreen
                anchors.fill: parent
                visible: !view.hasItems && !diffPanel.open
                model: startModel
            }
            DiffView {
                anchors.fill: parent
                visible: diffPanel.open
                panel: diffPanel
            }
            Connections {
                target: view
                function onFollowEnd() { transcript.scrollToEnd() }
                function onScrollToItem(i) { transcript.revealItem(i) }
            }
        }

        ComposerStack {
            Layout.fillWidth: true
            view: view
        }
    }
}
