import QtQuick
import Quorline.Metal

// What the pointer carries while a thread row is dragged: the title on a raised card. A drop
// area reads the dragged thread from it.
Rectangle {
    id: card
    property string threadId
    property string title
    visible: Drag.active
    width: Math.min(240, dragTitle.implicitWidth + 24); height: dragTitle.implicitHeight + 12
    radius: 12
    gradient: Gradient {
        GradientStop { position: 0; color: ActivePalette.raised_top }
        GradientStop { position: 1; color: ActivePalette.raised_bottom }
    }
    Drag.keys: ["quorline-thread"]
    // Laid out only while dragged: a resting row does not measure its title twice.
    Text { id: dragTitle; anchors.centerIn: parent; text: card.Drag.active ? card.title : ""; textFormat: Text.PlainText; color: ActivePalette.text_primary
           font.pixelSize: 13; font.weight: Font.Medium; elide: Text.ElideRight; width: Math.min(implicitWidth, 216) }
}
