import QtQuick
import Quorline.Metal

// A part of a setting row drawn by its Loader (RowPartView): `slot` is that Loader.
Text {
    readonly property RowPartView slot: parent as RowPartView
    objectName: slot.partId
    text: slot.part.text
    textFormat: Text.PlainText
    color: slot.part.tone === "danger" ? ActivePalette.danger_text
         : slot.part.tone === "primary" ? ActivePalette.text_primary
         : slot.part.tone === "secondary" ? ActivePalette.text_secondary
         : ActivePalette.text_muted
    font.pixelSize: slot.part.size
}
