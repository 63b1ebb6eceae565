import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Changes

// The files one turn changed, as a folding tree with their line counts: "Open diff" shows the
// whole turn, a file row that file's diff, a folder row folds or unfolds it.
Item {
    id: root
    property int item: -1
    // The turn's card, made by the transcript's model.
    property TurnChangesCard card: null
    objectName: Metal.indexedId("turn-changes", root.item)
    implicitHeight: cardBox.implicitHeight + 16

    Rectangle {
        id: cardBox
        y: 16
        width: parent.width
        implicitHeight: column.implicitHeight
        radius: 10
        color: ActivePalette.well_bottom
        border.color: ActivePalette.divider

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 8
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                spacing: 12
                Text {
                    objectName: Metal.indexedId("changes-title", root.item)
                    text: root.card ? root.card.title : ""
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: ActivePalette.text_primary
                }
                RowLayout {
                    spacing: 8
                    Text { text: root.card ? root.card.added : ""; font.pointSize: 11.5 * 0.75; font.family: "Geist Mono"; color: root.card ? root.card.addedColor : "transparent" }
                    Text { text: root.card ? root.card.removed : ""; font.pointSize: 11.5 * 0.75; font.family: "Geist Mono"; color: root.card ? root.card.removedColor : "transparent" }
                }
                Item { Layout.fillWidth: true }
                MetalButton {
                    objectName: Metal.indexedId("changes-toggle-all", root.item)
                    visible: !!root.card && root.card.hasFolders
                    size: Metal.Small
                    style: Metal.Ghost
                    icon: "chevrons-up-down"
                    tooltip: root.card ? root.card.toggleAllTooltip : ""
                    onClicked: root.card.toggleAllFolders()
                }
                MetalButton {
                    objectName: Metal.indexedId("changes-open-diff", root.item)
                    size: Metal.Small
                    icon: "file-diff"
                    label: "Open diff"
                    tooltip: "Open the full diff"
                    onClicked: root.card.openDiff("")
                }
            }
            Repeater {
                model: root.card ? root.card.rows : null
                delegate: Rectangle {
                    id: rowBox
                    required property changeRowView modelData
                    required property int index
                    objectName: Metal.indexedId("change-" + root.item, index)
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    Layout.bottomMargin: root.card && index === root.card.rows.count - 1 ? 8 : 0
                    implicitHeight: 28
                    radius: 8
                    Accessible.role: Accessible.Button
                    Accessible.name: rowBox.modelData.name
                    Accessible.onPressAction: rowBox.activate()
                    function activate() {
                        const path = root.card.activate(rowBox.index)
                        if (path.length > 0) root.card.openDiff(path)
                    }
                    color: rowMouse.containsMouse ? ActivePalette.hover_veil : "transparent"
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: rowBox.modelData.indent
                        anchors.rightMargin: 8
                        spacing: 8
                        Image {
                            visible: rowBox.modelData.folder
                            Layout.preferredWidth: 12
                            Layout.preferredHeight: 12
                            sourceSize: Qt.size(12, 12)
                            source: rowBox.modelData.folder ? Metal.iconSource(rowBox.modelData.chevron, ActivePalette.text_muted) : ""
                        }
                        Image {
                            Layout.preferredWidth: 14
                            Layout.preferredHeight: 14
                            sourceSize: Qt.size(14, 14)
                            source: Metal.iconSource(rowBox.modelData.icon, ActivePalette.text_muted)
                        }
                        Text {
                            Layout.fillWidth: true
                            text: rowBox.modelData.name
                            elide: Text.ElideRight
                            font.family: "Geist Mono"
                            font.pointSize: 12.5 * 0.75
                            color: rowBox.modelData.nameColor
                        }
                        Text {
                            visible: rowBox.modelData.showCounts && rowBox.modelData.binary
                            text: "binary"
                            font.pointSize: 11.5 * 0.75
                            color: ActivePalette.text_muted
                        }
                        Text {
                            visible: rowBox.modelData.showCounts && !rowBox.modelData.binary
                            text: rowBox.modelData.added
                            font.family: "Geist Mono"; font.pointSize: 11.5 * 0.75
                            color: rowBox.modelData.addedColor
                        }
                        Text {
                            visible: rowBox.modelData.showCounts && !rowBox.modelData.binary
                            text: rowBox.modelData.removed
                            font.family: "Geist Mono"; font.pointSize: 11.5 * 0.75
                            color: rowBox.modelData.removedColor
                        }
                    }
                    MouseArea {
                        id: rowMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: rowBox.activate()
                    }
                }
            }
        }
    }
}
