import QtQuick
import Quorline.Metal

// A caption in a pill-shaped tag with a hairline ring.
ShadowBox {
    id: root
    property string caption: ""
    implicitWidth: label.implicitWidth + 12
    implicitHeight: 16
    width: implicitWidth
    height: implicitHeight
    radius: 5
    shadows: Metal.pillShadows(ActivePalette.revision)

    Text {
        id: label
        x: 6
        anchors.verticalCenter: parent.verticalCenter
        text: Metal.captionText(root.caption)
        font.family: "Geist Mono"
        font.pointSize: 9.5 * 0.75
        lineHeight: 12
        lineHeightMode: Text.FixedHeight
        verticalAlignment: Text.AlignVCenter
        color: ActivePalette.text_caption
    }
}
