import QtQuick
import QtQuick.Layouts
import Quorline.Metal

// One choice in a popover list: 28 high, rounded 8, tinted when selected, hover veil; an
// optional 12 px icon and a second, muted line.
Rectangle {
    id: root
    property string label: ""
    property string icon: ""
    property string detail: ""
    property bool selected: false
    property bool disabled: false
    signal clicked()
    implicitHeight: Math.max(28, rowContent.implicitHeight + 8)
    radius: 8
    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: if (!disabled) clicked()
    opacity: disabled ? 0.64 : 1
    color: hover.hovered && !disabled ? ActivePalette.hover_veil
         : selected ? Qt.alpha(ActivePalette.text_primary, 0.08) : "transparent"
    RowLayout {
        id: rowContent
        anchors.verticalCenter: parent.verticalCenter
        x: 8
        width: parent.width - 16
        spacing: 8
        Image {
            visible: root.icon !== ""
            Layout.alignment: root.detail !== "" ? Qt.AlignTop : Qt.AlignVCenter
            Layout.topMargin: root.detail !== "" ? 3 : 0
            Layout.preferredWidth: 12
            Layout.preferredHeight: 12
            sourceSize: Qt.size(12, 12)
            source: root.icon !== "" ? Metal.iconSource(root.icon, ActivePalette.text_muted) : ""
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: 0
            Text {
                Layout.fillWidth: true
                text: root.label
                elide: Text.ElideRight
                font.pixelSize: 13
                color: ActivePalette.text_primary
            }
            Text {
                visible: root.detail !== ""
                Layout.fillWidth: true
                text: root.detail
                elide: Text.ElideRight
                font.pixelSize: 12
                color: ActivePalette.text_muted
            }
        }
    }
    HoverHandler { id: hover; cursorShape: root.disabled ? Qt.ArrowCursor : Qt.PointingHandCursor }
    TapHandler { enabled: !root.disabled; onTapped: root.clicked() }
}
