import QtQuick
import QtQuick.Controls.Basic
import Qt.labs.qmlmodels
import Quorline.Metal
import Quorline.Transcript

// The transcript of a thread: a virtual list of the rows its model derives from the session.
// It follows the end while the agent streams, until the user scrolls up; the jump control
// brings it back.
Item {
    id: root

    // The thread's TranscriptModel, made with its chat pane.
    property TranscriptModel model: null
    // The widest a row gets (the chat width setting).
    property real maxRowWidth: 736
    readonly property alias list: list
    property bool following: true
    // The rows' colours follow the window's palette.
    Binding { target: root.model; property: "palette"; value: ActivePalette; when: root.model !== null }
    Binding { target: root.model; property: "frameWindow"; value: root.Window.window; when: root.model !== null }

    function scrollToEnd() {
        following = true
        list.positionViewAtEnd()
    }
    // Run later, after the rows settled: a reveal in between stopped the following.
    function keepFollowing() {
        if (following) list.positionViewAtEnd()
    }
    function revealItem(item) {
        const row = root.model ? root.model.reveal(item) : -1
        if (row >= 0) {
            list.positionViewAtIndex(row, ListView.Beginning)
            following = list.atYEnd
        }
        return row
    }

    // A fold or unfold keeps the row the user acted on in view, where following the end would
    // have moved it away.
    Connections {
        target: root.model
        function onKeepInView(row) {
            if (row < 0) return
            root.following = false
            Qt.callLater(() => {
                list.positionViewAtIndex(row, ListView.Contain)
                root.following = list.atYEnd
            })
        }
    }

    ListView {
        id: list
        objectName: "transcript"
        anchors.fill: parent
        // Only while it has a thread: one that goes takes its rows from a list that no longer holds them.
        model: root.model && root.model.session ? root.model : null
        clip: true
        reuseItems: true
        cacheBuffer: 600
        // No current row: the view's highlight would chase it with an animation that keeps the
        // window drawing for seconds after the rows move.
        currentIndex: -1
        highlightFollowsCurrentItem: false
        boundsBehavior: Flickable.StopAtBounds
        // Its bar dragged is a scroll of the user's, as a drag or the wheel is.
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AsNeeded
            onPressedChanged: if (pressed) root.following = false
        }
        // One pool of reused rows per kind: a reused row keeps what it made for its kind and
        // only binds the new row's data, where one shared pool would make a row's content again.
        delegate: DelegateChooser {
            role: "kind"
            DelegateChoice { roleValue: "user"; TranscriptRow { width: list.width; transcript: root.model; maxWidth: root.maxRowWidth } }
            DelegateChoice { roleValue: "assistant"; TranscriptRow { width: list.width; transcript: root.model; maxWidth: root.maxRowWidth } }
            DelegateChoice { roleValue: "empty"; TranscriptRow { width: list.width; transcript: root.model; maxWidth: root.maxRowWidth } }
            DelegateChoice { roleValue: "tool"; TranscriptRow { width: list.width; transcript: root.model; maxWidth: root.maxRowWidth } }
            DelegateChoice { roleValue: "group"; TranscriptRow { width: list.width; transcript: root.model; maxWidth: root.maxRowWidth } }
            DelegateChoice { roleValue: "notice"; TranscriptRow { width: list.width; transcript: root.model; maxWidth: root.maxRowWidth } }
            DelegateChoice { roleValue: "error"; TranscriptRow { width: list.width; transcript: root.model; maxWidth: root.maxRowWidth } }
            DelegateChoice { roleValue: "delegated"; TranscriptRow { width: list.width; transcript: root.model; maxWidth: root.maxRowWidth } }
            DelegateChoice { roleValue: "questions"; TranscriptRow { width: list.width; transcript: root.model; maxWidth: root.maxRowWidth } }
            DelegateChoice { roleValue: "plan"; TranscriptRow { width: list.width; transcript: root.model; maxWidth: root.maxRowWidth } }
            DelegateChoice { roleValue: "extension"; TranscriptRow { width: list.width; transcript: root.model; maxWidth: root.maxRowWidth } }
            DelegateChoice { roleValue: "task"; TranscriptRow { width: list.width; transcript: root.model; maxWidth: root.maxRowWidth } }
            DelegateChoice { roleValue: "changes"; TranscriptRow { width: list.width; transcript: root.model; maxWidth: root.maxRowWidth } }
            DelegateChoice { TranscriptRow { width: list.width; transcript: root.model; maxWidth: root.maxRowWidth } }
        }
        // A drag or the wheel that leaves the end stops following; reaching it again resumes.
        onMovementStarted: root.following = false
        // Rows are placed by estimate until made: laying out those near the end (a thread shown
        // again, a row measured) moves the end though nobody scrolled, and a following view goes
        // back to it.
        onAtYEndChanged: {
            if (atYEnd) root.following = true
            else if (root.following) Qt.callLater(root.keepFollowing)
        }
        // Grown at its end while it follows (a streamed line; atYEnd still tells where it was):
        // back at the end within the same frame, as the list lays its rows out while the window
        // polishes, so no frame shows the new end below the view.
        onContentHeightChanged: {
            if (!root.following) return
            if (atYEnd) root.keepFollowing()
            else Qt.callLater(root.keepFollowing)
        }
        onCountChanged: if (root.following) Qt.callLater(root.keepFollowing)
    }

    // Neither shows while the view follows: it is back at the end before the next frame.
    readonly property bool moreBelow: !root.following && !list.atYEnd
    // The bottom edge fades into the composer card's colour while more lies below.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 24
        visible: root.moreBelow
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: ActivePalette.panel_bottom }
        }
    }

    MetalButton {
        objectName: "transcript-jump"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        visible: root.moreBelow && list.count > 0
        icon: "chevron-down"
        label: "Scroll to end"
        tooltip: "Scroll to end"
        size: Metal.Compact
        onClicked: root.scrollToEnd()
    }
}
