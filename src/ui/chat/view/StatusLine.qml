import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Assets
import Quorline.ChatView

// A snoozed or settled thread says so above its composer, with the way back.
Item {
    id: root
    objectName: "status-line"
    // The view's status line.
    property StatusLineModel model
    readonly property var line: model.line
    visible: line.shown
    height: visible ? row.implicitHeight + 8 : 0

    RowLayout {
        id: row
        x: 16
        width: root.width - 32
        spacing: 6
        Icon { path: root.line.icon; size: 14; color: ActivePalette.text_muted }
        Text {
            Layout.fillWidth: true
            text: root.line.text
            elide: Text.ElideRight
            font.pixelSize: 12
            color: ActivePalette.text_muted
        }
        Text { text: "·"; font.pixelSize: 12; color: ActivePalette.text_muted }
        Text {
            objectName: "status-line-action"
            text: root.line.action
            font.pixelSize: 12
            font.weight: Font.Medium
            font.underline: actionHover.hovered
            color: actionHover.hovered ? ActivePalette.text_primary : ActivePalette.text_muted
            HoverHandler { id: actionHover; cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: root.model.act() }
        }
    }
}
