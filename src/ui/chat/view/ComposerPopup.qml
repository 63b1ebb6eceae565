import QtQuick
import QtQuick.Controls.Basic
import Quorline.Toolkit

// A composer popover: open exactly while the view's open popover is `code`, anchored at its
// bottom-left corner above `anchorItem`.
Popup {
    id: root
    property QtObject view
    property int code: -1
    property Item anchorItem
    default property alias body: holder.data

    parent: anchorItem
    x: 0
    y: -height - 6
    padding: 0
    background: null
    visible: view !== null && view.openPopover === code
    closePolicy: Popup.CloseOnPressOutsideParent
    onClosed: if (view && view.openPopover === code) view.setPopoverOpen(code, false)
    contentItem: Item {
        id: holder
        // Escape inside the popover closes it.
        Actions.table: root.view ? root.view.popoverActions : null
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
