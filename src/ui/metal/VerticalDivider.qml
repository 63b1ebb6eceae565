import QtQuick
import Quorline.Metal

// A short vertical hairline for toolbars.
Rectangle {
    implicitWidth: 1
    implicitHeight: 16
    width: 1
    height: 16
    color: ActivePalette.divider
}
