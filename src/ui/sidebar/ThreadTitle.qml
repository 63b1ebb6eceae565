import QtQuick
import Quorline.Metal

// A thread row's title, or the inline rename field while the model renames that thread. The
// plain and the grouped rows share it; `owner` is the row (its `rd` data and its `sidebar`).
Item {
    id: root
    property Item owner
    readonly property var o: owner ? owner : ({ rd: ({ title: "", renaming: false, titlePending: false }), sidebar: null })
    property real textSize: 14
    property int weight: Font.Medium
    property color tone: ActivePalette.text_primary
    implicitHeight: 24
    implicitWidth: titleText.implicitWidth
    Text {
        id: titleText
        visible: !!(!o.rd.renaming)
        anchors.fill: parent
        verticalAlignment: Text.AlignVCenter
        text: o.rd.title
        elide: Text.ElideRight
        font.pixelSize: parent.textSize
        font.weight: parent.weight
        color: parent.tone
        opacity: o.rd.titlePending ? 0.55 : 1
    }
    Rectangle {
        visible: !!(o.rd.renaming)
        anchors.fill: parent
        radius: 6
        color: ActivePalette.surface_sunken
        border.color: ActivePalette.divider
        TextInput {
            id: renameInput
            objectName: "rename-input"
            anchors.fill: parent
            anchors.leftMargin: 6; anchors.rightMargin: 6
            verticalAlignment: TextInput.AlignVCenter
            font.pixelSize: root.textSize
            font.weight: Font.Medium
            color: ActivePalette.text_primary
            clip: true
            property bool done: false
            onVisibleChanged: if (visible) { done = false; text = o.rd.title; selectAll(); forceActiveFocus() }
            Component.onCompleted: if (visible) { text = o.rd.title; selectAll(); forceActiveFocus() }
            onAccepted: { done = true; o.sidebar.finishRename(text) }
            Keys.onEscapePressed: { done = true; o.sidebar.cancelRename() }
            onActiveFocusChanged: if (!activeFocus && visible && !done) { done = true; o.sidebar.finishRename(text) }
        }
    }
}
