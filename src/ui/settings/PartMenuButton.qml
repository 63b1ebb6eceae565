import QtQuick
import Quorline.Metal

// A part of a setting row drawn by its Loader (RowPartView): `slot` is that Loader. Its menu is
// made when it first opens.
MetalButton {
    id: opener
    readonly property Item slot: parent
    objectName: slot.partId
    label: slot.part.label
    icon: slot.part.icon
    caret: true
    disabled: slot.part.disabled === true
    selected: menuLoader.item !== null && menuLoader.item.opened
    onClicked: {
        menuLoader.active = true
        if (menuLoader.item.opened) menuLoader.item.close()
        else menuLoader.item.open()
    }
    Loader {
        id: menuLoader
        active: false
        sourceComponent: EntryMenu {
            objectName: "dropdown-menu:" + opener.slot.partId
            parent: opener
            // A menu wider than its button ends under the button's end, towards the page.
            x: Math.min(0, opener.width - width)
            y: opener.height + 4
            minWidth: opener.slot.part.width > 0 ? opener.slot.part.width
                    : opener.slot.partId === "default-editor" ? 200 : 240
            entries: opener.slot.part.menu
            onPicked: (index) => opener.slot.view.pickMenu(opener.slot.rowId + opener.slot.idSuffix, opener.slot.partId, index)
        }
    }
}
