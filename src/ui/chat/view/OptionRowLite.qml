import QtQuick
import Quorline.Metal

// One choice in a popover list: 28 high, rounded 8, tinted when selected, hover veil.
Rectangle {
    id: root
    property string label: ""
    property bool selected: false
    property bool disabled: false
    signal clicked()
    implicitHeight: 28
    radius: 8
    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: if (!disabled) clicked()
    opacity: disabled ? 0.64 : 1
    color: hover.hovered && !disabled ? ActivePalette.hover_veil
         : selected ? Qt.alpha(ActivePalette.text_primary, 0.08) : "transparent"
    Text {
        anchors.verticalCenter: parent.verticalCenter
        x: 8
        text: root.label
        font.pixelSize: 13
        color: ActivePalette.text_primary
    }
    HoverHandler { id: hover; cursorShape: root.disabled ? Qt.ArrowCursor : Qt.PointingHandCursor }
    TapHandler { enabled: !root.disabled; onTapped: root.clicked() }
}
