import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.ChatView

// The "@", "$" and "/" candidates above the card while a trigger is active, or the line that
// says nothing matched.
Item {
    id: root
    // The view's completion menu.
    property CommandMenuModel model
    readonly property var rows: model.rows
    readonly property string emptyText: model.emptyText
    visible: rows.length > 0 || emptyText.length > 0
    height: !visible ? 0 : rows.length > 0 ? Math.min(list.contentHeight, 288) + 8 : emptyLine.implicitHeight
    // Set in from the column's edges like the dock's cards, on the same raised card.
    ShadowBox {
        id: face
        objectName: "command-menu"
        x: 22
        width: parent.width - 44
        height: parent.height
        radius: 14
        gradientFrom: ActivePalette.raised_top
        gradientTo: ActivePalette.raised_bottom
        shadows: ActivePalette.small_raised_shadow
    }
    Text {
        id: emptyLine
        objectName: "command-menu-empty"
        visible: root.rows.length === 0
        x: face.x
        width: face.width
        topPadding: 20
        rightPadding: 14
        bottomPadding: 12
        leftPadding: 14
        wrapMode: Text.Wrap
        text: root.emptyText
        font.pixelSize: 12
        color: ActivePalette.text_muted
    }
    ListView {
        id: list
        anchors.fill: face
        anchors.margins: 4
        clip: true
        model: root.rows
        currentIndex: root.model.selection
        delegate: Rectangle {
            id: commandMenuItem
            required property var modelData
            required property int index
            objectName: "command-menu-item:" + index
            width: list.width
            height: 28
            radius: 6
            color: modelData.selected ? Qt.alpha(ActivePalette.text_primary, 0.08)
                 : rowHover.hovered ? ActivePalette.hover_veil : "transparent"
            HoverHandler { id: rowHover; cursorShape: Qt.PointingHandCursor }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                spacing: 8
                Image {
                    visible: commandMenuItem.modelData.icon !== ""
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
                    sourceSize: Qt.size(16, 16)
                    source: commandMenuItem.modelData.icon !== "" ? Metal.iconSource(modelData.icon, ActivePalette.text_muted) : ""
                }
                Row {
                    Layout.maximumWidth: list.width * 0.45
                    Text {
                        visible: commandMenuItem.modelData.prefix !== ""
                        text: commandMenuItem.modelData.prefix
                        textFormat: Text.PlainText
                        font: name.font
                        color: ActivePalette.text_muted
                    }
                    Text {
                        id: name
                        width: Math.min(implicitWidth, list.width * 0.45 - x)
                        elide: Text.ElideRight
                        text: commandMenuItem.modelData.label
                        textFormat: Text.PlainText
                        font.pixelSize: commandMenuItem.modelData.mention ? 12 : 13.5
                        font.weight: commandMenuItem.modelData.mention ? Font.Medium : Font.Normal
                        color: ActivePalette.text_primary
                    }
                }
                Text {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    text: commandMenuItem.modelData.description
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: ActivePalette.text_muted
                }
                MonoPill {
                    visible: commandMenuItem.modelData.pill !== ""
                    caption: commandMenuItem.modelData.pill
                }
            }
            TapHandler { onTapped: root.model.acceptRow(index) }
        }
    }
}
