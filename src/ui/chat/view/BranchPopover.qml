import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.ChatView

// The branch picker: search, the refs with their marker, a row to create a branch, the
// "Start from origin" switch for a planned worktree, and the counts.
Rectangle {
    id: root
    objectName: "branch-popover"
    property BranchPicker picker
    width: 320
    height: Math.min(368, column.implicitHeight)
    radius: 14
    color: ActivePalette.popover_bg
    border.width: 1
    border.color: ActivePalette.divider

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 0
        TextField {
            id: search
            objectName: "branch-search"
            cursorDelegate: Caret {}
            Layout.fillWidth: true
            Layout.margins: 10
            placeholderText: "Search refs..."
            text: root.picker ? root.picker.searchText : ""
            onTextEdited: root.picker.searchText = text
            Keys.onPressed: (event) => { if (root.picker.keyPress(event.key)) event.accepted = true }
            Component.onCompleted: forceActiveFocus()
        }
        ListView {
            id: list
            objectName: "branch-list"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(224, contentHeight)
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            clip: true
            model: root.picker ? root.picker.rows : []
            delegate: Rectangle {
                id: branchRef
                required property var modelData
                required property int index
                objectName: "branch-ref-" + index
                Accessible.role: Accessible.ListItem
                Accessible.name: modelData.name
                Accessible.selected: modelData.highlighted
                Accessible.onPressAction: root.picker.pickRow(index)
                width: list.width
                height: 28
                radius: 8
                color: modelData.highlighted || rowHover.hovered ? ActivePalette.hover_veil : "transparent"
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: 8
                    Text {
                        Layout.fillWidth: true
                        text: branchRef.modelData.name
                        elide: Text.ElideRight
                        font.pixelSize: 13
                        color: ActivePalette.text_primary
                    }
                    Text {
                        visible: branchRef.modelData.marker !== ""
                        text: branchRef.modelData.marker
                        font.pixelSize: 10
                        opacity: 0.6
                        color: ActivePalette.text_muted
                    }
                }
                HoverHandler { id: rowHover; cursorShape: Qt.PointingHandCursor }
                TapHandler { onTapped: root.picker.pickRow(index) }
            }
        }
        OptionRowLite {
            objectName: "branch-create"
            visible: root.picker && root.picker.createLabel !== ""
            Layout.fillWidth: true
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            label: root.picker ? root.picker.createLabel : ""
            selected: root.picker && root.picker.createHighlighted
            onClicked: root.picker.pickCreate()
        }
        Text {
            visible: root.picker && root.picker.emptyText !== ""
            Layout.fillWidth: true
            Layout.margins: 8
            horizontalAlignment: Text.AlignHCenter
            text: root.picker ? root.picker.emptyText : ""
            font.pixelSize: 14
            color: ActivePalette.text_muted
        }
        RowLayout {
            objectName: "branch-origin"
            visible: root.picker && root.picker.showOrigin
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Text { Layout.fillWidth: true; text: "Start from origin"; font.pixelSize: 12; font.weight: Font.Medium; color: ActivePalette.text_muted }
            Toggle {
                objectName: "branch-origin-toggle"
                checked: root.picker ? root.picker.fromOrigin : false
                onToggleRequested: (value) => root.picker.setFromOrigin(value)
            }
        }
        Text {
            objectName: "branch-footer"
            Layout.margins: 8
            Layout.leftMargin: 12
            text: root.picker ? root.picker.footer : ""
            font.pixelSize: 12
            font.weight: Font.Medium
            color: ActivePalette.text_muted
        }
    }
}
