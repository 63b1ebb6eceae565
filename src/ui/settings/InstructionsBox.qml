import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Toolkit

// A multi-line input of four lines in the inset field surface. Enter adds a line; the text is
// reported through `committed` only when the field loses the focus.
FieldSurface {
    id: root
    property string seeded
    property string placeholder
    property string key
    property string accessibleName
    signal committed(string text)

    implicitHeight: Math.max(4 * 18 + 16, area.implicitHeight) + 4
    height: implicitHeight
    onSeededChanged: area.text = seeded
    onKeyChanged: area.text = seeded

    KitTextArea {
        id: area
        objectName: root.objectName.length > 0 ? root.objectName + "-input" : ""
        Accessible.name: root.accessibleName
        x: 2
        y: 2
        width: root.width - 4
        height: root.height - 4
        leftPadding: 10
        rightPadding: 10
        topPadding: 8
        bottomPadding: 8
        background: Item {}
        cursorDelegate: Caret {}
        text: root.seeded
        placeholderText: root.placeholder
        placeholderTextColor: ActivePalette.text_muted
        color: ActivePalette.text_primary
        wrapMode: TextEdit.Wrap
        selectByMouse: true
        font.pointSize: 12.5 * 0.75
        onActiveFocusChanged: if (!activeFocus) root.committed(text)
        // Tab leaves the field (and so commits it) rather than typing a tab.
        Keys.onTabPressed: (event) => {
            const next = area.nextItemInFocusChain(true)
            if (next && next !== area) next.forceActiveFocus(Qt.TabFocusReason)
            else area.focus = false
            event.accepted = true
        }
    }
}
