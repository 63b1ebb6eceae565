import QtQuick
import Quorline.Metal
import Quorline.Connections

// The offer's body in the frame's dialog: what differs and what each button does; the frame
// draws the title and the buttons.
Column {
    id: root
    property SettingsOfferDialog model
    spacing: 10
    Text {
        objectName: "offer-settings-intro"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        width: root.width
        wrapMode: Text.Wrap
        text: root.model ? root.model.intro : ""
        font.pixelSize: 13
        lineHeight: 19
        lineHeightMode: Text.FixedHeight
        color: ActivePalette.text_secondary
    }
    Text {
        objectName: "offer-settings-detail"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        width: root.width
        wrapMode: Text.Wrap
        text: root.model ? root.model.detail : ""
        font.pixelSize: 13
        lineHeight: 19
        lineHeightMode: Text.FixedHeight
        color: ActivePalette.text_muted
    }
}
