import QtQuick
import Quorline.Metal
import Quorline.Toolkit
import Quorline.Sidebar

// A thread row's title, or the inline rename field while the model renames that thread. The
// plain and the grouped rows share it.
Item {
    id: root
    property SidebarRowRename model  // the rename part of the sidebar model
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
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: root.textSize
        font.weight: root.weight
        color: root.tone
        opacity: root.titleOpacity
    }
    // The field is made only while renaming: every row of the list has a title.
    Loader {
        anchors.fill: parent
        active: root.renaming
        sourceComponent: Component {
            Rectangle {
                KeyContext.name: "InlineRename"
                Actions.table: root.model ? root.model.renameActions : null
                anchors.fill: parent
                radius: 6
                color: ActivePalette.surface_sunken
                border.color: ActivePalette.divider
                TextInput {
                    id: renameInput
                    objectName: "rename-input"
                    Accessible.role: Accessible.EditableText
                    Accessible.name: "Rename thread"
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
                    // Both of a row's titles rename; the one of the layout shown takes the keys.
                    Component.onCompleted: if (visible) { text = root.title; selectAll(); forceActiveFocus() }
                    onAccepted: { done = true; root.model.finishRename(text) }
                    // A rename the model ended (cancelled) took the field away first: only focus
                    // lost while still renaming commits.
                    onActiveFocusChanged: if (!activeFocus && root.renaming && !done) { done = true; root.model.finishRename(text) }
                }
            }
        }
    }
}
