import QtQuick
import Quorline.Metal

// A paragraph inside a section; with `empty` the placeholder line of an empty card.
Text {
    property bool empty: false
    leftPadding: 16
    rightPadding: 16
    topPadding: empty ? 18 : 0
    bottomPadding: empty ? 18 : 0
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    color: ActivePalette.text_muted
    font.pixelSize: empty ? 13 : 12
    lineHeight: empty ? 1 : 18
    lineHeightMode: empty ? Text.ProportionalHeight : Text.FixedHeight
}
