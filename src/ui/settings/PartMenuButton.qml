import QtQuick
import Quorline.Metal

// A part of a setting row drawn by its Loader (RowPartView): `slot` is that Loader. Its menu is
// made when it first opens.
MetalButton {
    id: opener
    readonly property RowPartView slot: parent as RowPartView
    objectName: slot.partId
    label: slot.part.label
    icon: slot.part.icon
    caret: true
    disabled: slot.part.disabled === true
    selected: menuLoader.item !== null && (menuLoader.item as EntryMenu).opened
    onClicked: {
        menuLoader.active = true
        const menu = menuLoader.item as EntryMenu
        if (menu.opened) menu.close()
        else menu.open()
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
