import QtQuick
import Quorline.Metal

// A part of a setting row drawn by its Loader (RowPartView): `slot` is that Loader.
StatusLed {
    readonly property RowPartView slot: parent as RowPartView
    objectName: slot.partId
    led: slot.part.checked === true ? Metal.Green : Metal.Off
}
