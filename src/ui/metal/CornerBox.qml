import QtQuick

// A filled box whose two bottom corners may each be rounded on their own (a rounded card's
// corners, for what sits at its bottom edge). Made of pieces that never overlap, so a translucent
// colour blends once.
Item {
    id: box
    property color color
    property real bottomLeftRadius: 0
    property real bottomRightRadius: 0
    readonly property real leftCorner: Math.max(0, Math.min(bottomLeftRadius, width / 2, height))
    readonly property real rightCorner: Math.max(0, Math.min(bottomRightRadius, width / 2, height))
    readonly property real band: Math.max(leftCorner, rightCorner)

    Rectangle { width: box.width; height: box.height - box.band; color: box.color }
    Rectangle {
        x: box.leftCorner
        y: box.height - box.band
        width: box.width - box.leftCorner - box.rightCorner
        height: box.band
        color: box.color
    }
    Rectangle {
        y: box.height - box.band
        width: box.leftCorner
        height: box.band - box.leftCorner
        visible: height > 0
        color: box.color
    }
    Rectangle {
        x: box.width - box.rightCorner
        y: box.height - box.band
        width: box.rightCorner
        height: box.band - box.rightCorner
        visible: height > 0
        color: box.color
    }
    Item {
        y: box.height - box.leftCorner
        width: box.leftCorner
        height: box.leftCorner
        visible: box.leftCorner > 0
        clip: true
        Rectangle { y: -box.leftCorner; width: 2 * box.leftCorner; height: 2 * box.leftCorner; radius: box.leftCorner; color: box.color }
    }
    Item {
        x: box.width - box.rightCorner
        y: box.height - box.rightCorner
        width: box.rightCorner
        height: box.rightCorner
        visible: box.rightCorner > 0
        clip: true
        Rectangle { x: -box.rightCorner; y: -box.rightCorner; width: 2 * box.rightCorner; height: 2 * box.rightCorner; radius: box.rightCorner; color: box.color }
    }
}
