import QtQuick
import Quorline.Metal

// The drag preview of a queued message: one line of its text on a small raised card, as
// wide as the text and at most 320, cut with "…".
ShadowBox {
    id: root
    property string text: ""

    objectName: "queued-ghost"
    implicitWidth: Math.min(320, label.implicitWidth + 20)
    implicitHeight: label.implicitHeight + 8
    width: implicitWidth
    height: implicitHeight
    radius: 8
    color: ActivePalette.popover_bg
    shadows: ActivePalette.small_raised_shadow
    clip: false

    Text {
        id: label
        x: 10
        y: 4
        width: root.width - 20
        text: root.text
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: ActivePalette.text_secondary
        wrapMode: Text.NoWrap
        maximumLineCount: 1
        elide: Text.ElideRight
    }
}
