import QtQuick
import Quorline.Metal

// A row's slice of its section's raised card: the card's gradient, this row's part of it, rounded
// at the card's ends.
Item {
    id: slice
    property int cardIndex
    property int cardCount
    readonly property bool first: cardIndex === 0
    readonly property bool last: cardIndex === cardCount - 1
    clip: true
    Rectangle {
        y: slice.first ? 0 : -18
        width: parent.width
        height: parent.height + (slice.first ? 0 : 18) + (slice.last ? 0 : 18)
        radius: 18
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.tint(ActivePalette.raised_top, Qt.rgba(ActivePalette.raised_bottom.r,
                        ActivePalette.raised_bottom.g, ActivePalette.raised_bottom.b,
                        slice.cardCount > 0 ? slice.cardIndex / slice.cardCount : 0))
            }
            GradientStop {
                position: 1
                color: Qt.tint(ActivePalette.raised_top, Qt.rgba(ActivePalette.raised_bottom.r,
                        ActivePalette.raised_bottom.g, ActivePalette.raised_bottom.b,
                        slice.cardCount > 0 ? (slice.cardIndex + 1) / slice.cardCount : 1))
            }
        }
    }
}
