import QtQuick

import Quorline.Metal

// The settings pages' card: a column on the raised surface with 18 px corners.
Rectangle {
    default property alias content: column.data
    property alias spacing: column.spacing
    implicitHeight: column.implicitHeight
    height: implicitHeight
    radius: 18
    gradient: Gradient {
        GradientStop { position: 0; color: ActivePalette.raised_top }
        GradientStop { position: 1; color: ActivePalette.raised_bottom }
    }
    Column {
        id: column
        width: parent.width
    }
}
