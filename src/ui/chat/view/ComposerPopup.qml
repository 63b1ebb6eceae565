import QtQuick
import QtQuick.Controls.Basic
import Quorline.Toolkit
import Quorline.ChatView

// A composer popover: open exactly while the view's open popover is `code`, anchored at its
// bottom-left corner above `anchorItem`. Its body is made the first time it opens and kept: a
// view has eight of them and most are never opened.
Popup {
    id: root
    property ChatViewModel view
    property int code: -1
    property Item anchorItem
    default property Component body
    property bool made: false

    parent: anchorItem
    x: 0
    y: -height - 6
    padding: 0
    background: null
    visible: view !== null && view.openPopover === code
    closePolicy: Popup.CloseOnPressOutsideParent
    onAboutToShow: made = true
    onClosed: if (view && view.openPopover === code) view.setPopoverOpen(code, false)
    contentItem: Item {
        id: holder
        // Escape inside the popover closes it.
        Actions.table: root.view ? root.view.popoverActions : null
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
        Loader {
            active: root.made
            sourceComponent: root.body
        }
    }
}
