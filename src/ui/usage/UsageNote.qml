import QtQuick
import Quorline.Metal

// A muted note in a card's place or inside one: "No hubs configured.", "No usage in this range.".
Text {
    property string note: ""
    objectName: "usage-note"
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    topPadding: 22
    bottomPadding: 22
    leftPadding: 18
    rightPadding: 18
    wrapMode: Text.Wrap
    text: note
    font.pixelSize: 13
    color: ActivePalette.text_muted
}
