import QtQuick
import Quorline.Metal

// The panel popovers draw on: a column with padding 4 and gap 1, rounded 14, the popover
// background and its shadow stack. Size and scrolling are the caller's.
Item {
    id: root
    default property alias content: column.data
    property alias spacing: column.spacing

    implicitWidth: column.implicitWidth + 8
    implicitHeight: column.implicitHeight + 8

    ShadowBox {
        objectName: "popover-face"
        anchors.fill: parent
        radius: 14
        color: ActivePalette.popover_bg
        shadows: ActivePalette.popover_shadow
    }
    Column {
        id: column
        x: 4
        y: 4
        width: root.width - 8
        spacing: 1
    }
}
