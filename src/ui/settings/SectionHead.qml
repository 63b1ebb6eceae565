import QtQuick
import Quorline.Metal
import Quorline.Settings

// A section's header on the page: its badge, title (or the fold's toggle) and action, then its
// description.
Column {
    id: head
    property SettingsView view
    property string sectionId
    property string title
    property string description
    property string kind
    property bool foldOpen
    property string leadingBadge
    property int leadingHue
    property var action: []
    spacing: 3

    Item {
        objectName: head.kind === "fold" ? "fold-" + head.sectionId : "section-" + head.sectionId
        width: head.width
        height: Math.max(28, actionLine.height)
        Row {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: head.kind === "fold" ? 6 : 8
            Loader {
                active: head.leadingBadge.length > 0
                visible: active
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: CountBadge {
                    objectName: "section-badge"
                    label: head.leadingBadge
                    index: head.leadingHue
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: head.title
                textFormat: Text.PlainText
                color: foldMouse.containsMouse ? ActivePalette.text_primary : ActivePalette.text_secondary
                font.pixelSize: 14
                font.weight: Font.Medium
            }
            Image {
                visible: head.kind === "fold"
                anchors.verticalCenter: parent.verticalCenter
                source: visible ? Metal.iconSource("icons/chevron-right.svg", ActivePalette.text_muted) : ""
                sourceSize: Qt.size(16, 16)
                rotation: head.foldOpen ? 90 : 0
            }
        }
        MouseArea {
            id: foldMouse
            anchors.fill: parent
            enabled: head.kind === "fold"
            hoverEnabled: enabled
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: head.view.toggleFold(head.sectionId)
        }
        Row {
            id: actionLine
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Repeater {
                model: head.action.length
                delegate: RowPartView {
                    required property int index
                    anchors.verticalCenter: parent.verticalCenter
                    part: head.action[index]
                    view: head.view
                    rowId: head.sectionId
                }
            }
        }
        TargetOutline { view: head.view; targetId: head.sectionId; radius: 10 }
    }
    Text {
        visible: head.description.length > 0
        x: 16
        width: head.width - 32
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: head.description
        color: ActivePalette.text_muted
        font.pixelSize: 12
        lineHeight: 18
        lineHeightMode: Text.FixedHeight
    }
}
