import QtQuick
import Quorline.Metal

// A static section without id, extra elements or highlight: a title, a description and the
// given items in a card, each after the first below a divider.
Column {
    id: root
    property string title
    property string description
    default property alias cards: card.rows
    spacing: 10

    Column {
        width: root.width
        spacing: 3
        Item {
            width: parent.width
            height: 28
            Text {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                color: ActivePalette.text_secondary
                font.pixelSize: 14
                font.weight: Font.Medium
            }
        }
        SectionNote {
            visible: root.description.length > 0
            width: parent.width
            text: root.description
        }
    }
    SettingsCard {
        id: card
        width: root.width
    }
}
