import QtQuick
import Quorline.Metal

// The right panel's column: 292 px wide, 12 px padding at top, right and bottom, holding one
// raised card.
Item {
    id: root
    // The panel's view model, as its slot hands it over.
    property QtObject model
    default property alias content: card.data
    property alias card: card
    implicitWidth: 292
    width: 292

    ShadowBox {
        id: card
        x: 0; y: 12
        width: parent.width - 12
        height: parent.height - 24
        radius: 18
        gradientFrom: ActivePalette.raised_top
        gradientTo: ActivePalette.raised_bottom
        shadows: ActivePalette.panel_shadow
    }
}
