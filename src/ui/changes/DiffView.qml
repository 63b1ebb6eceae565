import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Toolkit
import Quorline.Changes

// The changes panel of one turn, in the transcript's place: the toolbar, then the files with
// their counts and the diff rows the panel gives (one column or two). Esc closes it.
Item {
    id: root
    objectName: "diff-view"
    property QtObject panel
    Actions.table: root.panel ? root.panel.actions : null
    focus: visible

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "diff-toolbar"
            Layout.fillWidth: true
            Layout.preferredHeight: 46
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 10
            Image {
                sourceSize: Qt.size(15, 15)
                source: Metal.iconSource("file-diff", ActivePalette.text_secondary)
            }
            Text {
                objectName: "diff-title"
                Layout.fillWidth: true
                text: root.panel ? root.panel.title : ""
                elide: Text.ElideRight
                font.pointSize: 13.5 * 0.75
                font.weight: Font.DemiBold
                color: ActivePalette.text_primary
            }
            MetalButton {
                objectName: "diff-toggle-all"
                visible: root.panel && root.panel.hasFiles
                size: Metal.Small
                icon: root.panel ? root.panel.toggleAllIcon : ""
                label: root.panel ? root.panel.toggleAllLabel : ""
                onClicked: root.panel.toggleAll()
            }
            MetalButton {
                objectName: "diff-whitespace"
                size: Metal.Small
                icon: "space"
                selected: root.panel && root.panel.hideWhitespace
                tooltip: root.panel ? root.panel.whitespaceTooltip : ""
                onClicked: root.panel.toggleWhitespace()
            }
            SegmentedControl {
                objectName: "diff-layout"
                choices: [{ value: 0, label: "Stacked" }, { value: 1, label: "Side by side" }]
                current: root.panel && root.panel.sideBySide ? 1 : 0
                onActivated: (value) => root.panel.setSideBySide(value === 1)
            }
            Rectangle { Layout.preferredWidth: 1; Layout.preferredHeight: 16; color: ActivePalette.divider }
            Keycap { label: root.panel ? root.panel.closeKey : ""; visible: label.length > 0 }
            MetalButton {
                objectName: "close-diff"
                size: Metal.Small
                icon: "close"
                tooltip: "Close diff"
                onClicked: root.panel.close()
            }
        }
        Divider { Layout.fillWidth: true }

        Text {
            objectName: "diff-message"
            visible: root.panel && root.panel.message.length > 0
            Layout.fillWidth: true
            Layout.margins: 20
            wrapMode: Text.Wrap
            text: root.panel ? root.panel.message : ""
            font.pixelSize: 13
            color: root.panel ? root.panel.messageColor : ActivePalette.text_muted
        }

        ListView {
            id: list
            objectName: "diff-scroll"
            visible: root.panel && root.panel.hasFiles
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 0
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            model: root.panel ? root.panel.rowModel : null
            // Rows scrolled out are reused for those scrolled in; their Loaders keep the kind's view.
            reuseItems: true
            header: Item { height: 16 }
            footer: Item { height: 16 }
            delegate: Item {
                id: rowItem
                required property diffRowView modelData
                required property int index
                readonly property bool body: modelData.kind !== "file"
                readonly property int padTop: body && modelData.bodyTop ? 6 : 0
                readonly property int padBottom: body && modelData.bodyBottom ? 6 : 0
                width: list.width - 32
                x: 16
                height: content.height + padTop + padBottom
                // A file's body sits in a well, rounded above its first row and below its last; the
                // rows between paint the well with their own backgrounds.
                Loader {
                    active: rowItem.padTop > 0 || rowItem.padBottom > 0
                    anchors.fill: parent
                    sourceComponent: Item {
                        Rectangle {
                            anchors.fill: parent
                            radius: 12
                            color: rowItem.modelData.wellColor
                        }
                        Rectangle {
                            visible: rowItem.padTop !== rowItem.padBottom
                            width: parent.width
                            height: parent.height / 2
                            y: rowItem.padTop ? parent.height / 2 : 0
                            color: rowItem.modelData.wellColor
                        }
                    }
                }
                Loader {
                    id: content
                    y: rowItem.padTop
                    width: parent.width
                    sourceComponent: rowItem.modelData.kind === "file" ? fileRow
                                   : rowItem.modelData.kind === "pair" ? pairRow
                                   : rowItem.modelData.kind === "note" ? noteRow
                                   : lineRow
                    property diffRowView row: rowItem.modelData
                }
            }
        }
        Item { Layout.fillHeight: true; visible: !list.visible }
    }

    Component {
        id: fileRow
        Rectangle {
            objectName: Metal.indexedId("diff-file", row.file)
            height: 34
            Accessible.role: Accessible.Button
            Accessible.name: row.path
            Accessible.onPressAction: root.panel.toggleFile(row.path)
            color: "transparent"
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: row.file > 0 ? 6 : 0
                radius: 9
                color: headerMouse.containsMouse ? ActivePalette.hover_veil : "transparent"
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: 8
                    Image {
                        sourceSize: Qt.size(12, 12)
                        rotation: row.collapsed ? -90 : 0
                        source: Metal.iconSource("chevron-down", row.mutedColor)
                    }
                    Image {
                        sourceSize: Qt.size(14, 14)
                        source: Metal.iconSource(row.icon, row.mutedColor)
                    }
                    Text {
                        Layout.fillWidth: true
                        text: row.path
                        elide: Text.ElideMiddle
                        font.family: "Geist Mono"
                        font.pointSize: 12.5 * 0.75
                        color: row.pathColor
                    }
                    Text { visible: row.binary; text: "binary"; font.pointSize: 11.5 * 0.75; color: row.mutedColor }
                    Text { visible: !row.binary; text: row.added; font.family: "Geist Mono"; font.pointSize: 11.5 * 0.75; color: row.addedColor }
                    Text { visible: !row.binary; text: row.removed; font.family: "Geist Mono"; font.pointSize: 11.5 * 0.75; color: row.removedColor }
                }
                MouseArea {
                    id: headerMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.panel.toggleFile(row.path)
                }
            }
        }
    }
    Component {
        id: lineRow
        // Placed by anchors, not by a layout: a long diff scrolls through many of these. The two
        // number cells are one monospaced text, each number right-aligned in its width.
        Rectangle {
            id: line
            height: 18
            color: row.background
            Text {
                id: numbers
                visible: row.numbered
                x: 12
                height: 18
                text: row.numbers
                font.family: "Geist Mono"; font.pixelSize: 12
                color: row.numberColor
            }
            Text {
                id: marker
                visible: row.numbered
                anchors.left: numbers.right
                anchors.leftMargin: 10
                width: 10
                height: 18
                text: row.marker
                font.family: "Geist Mono"; font.pixelSize: 12
                color: row.mutedColor
            }
            Text {
                x: row.numbered ? marker.x + 20 : 12
                width: line.width - x - 12
                height: 18
                text: row.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: "Geist Mono"; font.pixelSize: 12
                color: row.textColor
            }
        }
    }
    Component {
        id: pairRow
        Row {
            height: 18
            Repeater {
                model: [row.oldSide, row.newSide]
                Rectangle {
                    required property diffSideView modelData
                    required property int index
                    width: (root.width - 32) / 2
                    height: 18
                    clip: true
                    color: modelData.background
                    Rectangle {
                        visible: index === 0
                        anchors.right: parent.right
                        width: 1; height: parent.height
                        color: ActivePalette.divider
                    }
                    RowLayout {
                        visible: !modelData.filler
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        spacing: 10
                        Text {
                            Layout.preferredWidth: row.digits * 7.5
                            horizontalAlignment: Text.AlignRight
                            text: modelData.number
                            font.family: "Geist Mono"; font.pixelSize: 12
                            color: row.numberColor
                        }
                        Text {
                            Layout.preferredWidth: 10
                            text: modelData.marker
                            font.family: "Geist Mono"; font.pixelSize: 12
                            color: row.mutedColor
                        }
                        Text {
                            Layout.fillWidth: true
                            text: modelData.text
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.family: "Geist Mono"; font.pixelSize: 12
                            color: modelData.textColor
                        }
                    }
                }
            }
        }
    }
    Component {
        id: noteRow
        Text {
            height: 22
            Rectangle { anchors.fill: parent; z: -1; color: row.background }
            leftPadding: 12
            topPadding: 4
            text: row.text
            font.family: "Geist Mono"
            font.pixelSize: 12
            color: row.mutedColor
        }
    }
}
