import QtQuick
import Quorline.Metal
import Quorline.Toolkit

// A thread row's title, or the inline rename field while the model renames that thread. The
// plain and the grouped rows share it.
Item {
    id: root
    property QtObject sidebar
    property string title
    property bool renaming: false
    property real titleOpacity: 1
    property real textSize: 14
    property int weight: Font.Medium
    property color tone: ActivePalette.text_primary
    implicitHeight: 24
    implicitWidth: titleText.implicitWidth
    Text {
        id: titleText
        visible: !root.renaming
        anchors.fill: parent
        verticalAlignment: Text.AlignVCenter
        text: root.title
        elide: Text.ElideRight
        font.pixelSize: root.textSize
        font.weight: root.weight
        color: root.tone
        opacity: root.titleOpacity
    }
    Rectangle {
        visible: root.renaming
        KeyContext.name: "InlineRename"
        Actions.table: root.sidebar ? root.sidebar.renameActions : null
        anchors.fill: parent
        radius: 6
        color: ActivePalette.surface_sunken
        border.color: ActivePalette.divider
        TextInput {
            id: renameInput
            objectName: "rename-input"
            cursorDelegate: Caret {}
            anchors.fill: parent
            anchors.leftMargin: 6; anchors.rightMargin: 6
            verticalAlignment: TextInput.AlignVCenter
            font.pixelSize: root.textSize
            font.weight: Font.Medium
            color: ActivePalette.text_primary
            selectionColor: ActivePalette.hue_blue
            clip: true
            property bool done: false
            onVisibleChanged: if (visible) { done = false; text = root.title; selectAll(); forceActiveFocus() }
            Component.onCompleted: if (visible) { text = root.title; selectAll(); forceActiveFocus() }
            onAccepted: { done = true; root.sidebar.finishRename(text) }
            onActiveFocusChanged: if (!activeFocus && visible && !done) { done = true; root.sidebar.finishRename(text) }
        }
    }
}
