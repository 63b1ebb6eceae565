import QtQuick
import Quorline.Metal

// A monospace caption, upper-cased.
Text {
    property string caption: ""
    text: Metal.captionText(caption)
    font.family: "Geist Mono"
    font.pointSize: 9.5 * 0.75
    lineHeight: 12
    lineHeightMode: Text.FixedHeight
    color: ActivePalette.text_caption
}
