import QtQuick
import Quorline.Metal

// The surface of one dock section: a raised card; tinted for a request that needs the user.
ShadowBox {
    id: root
    property bool tinted: false
    default property alias content: inner.data
    implicitHeight: inner.implicitHeight + 12
    radius: 14
    gradientFrom: ActivePalette.raised_top
    gradientTo: ActivePalette.raised_bottom
    shadows: ActivePalette.small_raised_shadow
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        visible: root.tinted
        color: Qt.rgba(ActivePalette.warning_text.r, ActivePalette.warning_text.g, ActivePalette.warning_text.b, 0.06)
    }
    Column {
        id: inner
        x: 6
        y: 6
        width: parent.width - 12
        spacing: 2
    }
}
