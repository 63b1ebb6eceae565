import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.ChatView

// Find in thread: the query, "n of m", previous and next.
Rectangle {
    id: root
    objectName: "find-bar"
    // The view's find bar.
    property FindBarModel model
    implicitHeight: visible ? 40 : 0
    color: ActivePalette.panel_top
    // Closing the bar drops its query in the view, so the field lets go of it too: the bar opens
    // again empty, with the keys.
    onVisibleChanged: if (visible) field.forceActiveFocus(); else field.clear()
    // Made when first opened: it may be shown from the start.
    Component.onCompleted: if (visible) field.forceActiveFocus()

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8
        TextField {
            id: field
            objectName: "find-input"
            cursorDelegate: Caret {}
            Layout.fillWidth: true
            placeholderText: "Find in thread"
            color: ActivePalette.text_primary
            onTextChanged: root.model.setQuery(text)
            Keys.onReturnPressed: (event) => root.model.jumpToMatch(!(event.modifiers & Qt.ShiftModifier))
        }
        Text { objectName: "find-status"; text: root.model.status; font.pixelSize: 12; color: ActivePalette.text_muted }
        MetalButton { objectName: "find-previous"; icon: "icons/chevron-up.svg"; size: Metal.Small; style: Metal.Ghost; onClicked: root.model.jumpToMatch(false) }
        MetalButton { objectName: "find-next"; icon: "icons/chevron-down.svg"; size: Metal.Small; style: Metal.Ghost; onClicked: root.model.jumpToMatch(true) }
    }
}
