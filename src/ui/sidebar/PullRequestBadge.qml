import QtQuick
import Quorline.Metal
import Quorline.Assets
import Quorline.Sidebar
import "tones.js" as Tones

// "#12" with the request's icon, coloured by its state.
Row {
    id: root
    property pullRequestView pr
    readonly property color tone: Tones.color(ActivePalette, pr.tone)
    spacing: 3
    Icon {
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        size: 12
        color: root.tone
        path: root.pr.icon
    }
    Text { text: root.pr.text; textFormat: Text.PlainText; color: root.tone; font.pixelSize: 12 }
}
