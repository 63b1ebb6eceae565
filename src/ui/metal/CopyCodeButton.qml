import QtQuick
import Quorline.Metal

// The copy button of a code block: its id follows the code text, a click puts the text on
// the clipboard as plain text.
MetalButton {
    property string code: ""
    objectName: Metal.copyCodeId(code)
    icon: "copy"
    tooltip: "Copy"
    size: Metal.Small
    style: Metal.Ghost
    onClicked: Metal.copyText(code)
}
