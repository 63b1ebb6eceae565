import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Qt.labs.qmlmodels
import Quorline.Metal
import Quorline.Toolkit
import Quorline.Changes

// The changes panel of one turn, in the transcript's place: the toolbar, then the files with
// their counts and the diff rows the panel gives (one column or two). Esc closes it.
Item {
    id: root
    objectName: "diff-view"
    property TurnDiffPanel panel
    Actions.table: root.panel ? root.panel.actions : null
    focus: visible

    // The rows are laid out as they arrive, while the window waits for its next frame, not when
    // that frame begins.
    Connections {
        target: root.panel ? root.panel.rowModel : null
        function onCountChanged() {
            column.ensurePolished()
            list.forceLayout()
        }
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 0

        RowLayout {
            id: toolbar
            objectName: "diff-toolbar"
            Layout.fillWidth: true
            Layout.preferredHeight: 46
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 10
            // In a narrow chat (a panel beside it) the parts that help least give way, so the title
            // keeps room to be read and the close button stays in reach: the Esc hint first, then
            // the layout switch, the collapse button and the whitespace switch. Measured against
            // the view's width, which none of them changes.
            readonly property real titleRoom: 96
            readonly property real spare: root.width - Layout.leftMargin - Layout.rightMargin - fileIcon.implicitWidth
                                          - closeButton.implicitWidth - 2 * spacing - titleRoom
            readonly property real hintWidth: (hint.label.length > 0 ? hint.implicitWidth + spacing : 0) + 1 + spacing
            readonly property real layoutWidth: layoutSwitch.implicitWidth + spacing
            readonly property real toggleWidth: toggleAll.wanted ? toggleAll.implicitWidth + spacing : 0
            readonly property real whitespaceWidth: whitespace.implicitWidth + spacing
            readonly property bool showsWhitespace: spare >= whitespaceWidth
            readonly property bool showsToggle: spare >= whitespaceWidth + toggleWidth
            readonly property bool showsLayout: spare >= whitespaceWidth + toggleWidth + layoutWidth
            readonly property bool showsHint: spare >= whitespaceWidth + toggleWidth + layoutWidth + hintWidth
            Image {
                id: fileIcon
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
                id: toggleAll
                readonly property bool wanted: !!root.panel && root.panel.hasFiles
                objectName: "diff-toggle-all"
                visible: wanted && toolbar.showsToggle
                size: Metal.Small
                icon: root.panel ? root.panel.toggleAllIcon : ""
                label: root.panel ? root.panel.toggleAllLabel : ""
                onClicked: root.panel.toggleAll()
            }
            MetalButton {
                id: whitespace
                objectName: "diff-whitespace"
                visible: toolbar.showsWhitespace
                size: Metal.Small
                icon: "space"
                selected: root.panel && root.panel.hideWhitespace
                tooltip: root.panel ? root.panel.whitespaceTooltip : ""
                onClicked: root.panel.toggleWhitespace()
            }
            SegmentedControl {
                id: layoutSwitch
                objectName: "diff-layout"
                visible: toolbar.showsLayout
                choices: [{ value: 0, label: "Stacked" }, { value: 1, label: "Side by side" }]
                current: root.panel && root.panel.sideBySide ? 1 : 0
                onActivated: (value) => root.panel.setSideBySide(value === 1)
            }
            Rectangle {
                visible: toolbar.showsHint
                Layout.preferredWidth: 1
                Layout.preferredHeight: 16
                color: ActivePalette.divider
            }
            Keycap { id: hint; label: root.panel ? root.panel.closeKey : ""; visible: label.length > 0 && toolbar.showsHint }
            MetalButton {
                id: closeButton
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
            // Only while open: a panel that closes takes its rows from a list that no longer holds them.
            model: root.panel && root.panel.open ? root.panel.rowModel : null
            // Rows scrolled out are reused for those scrolled in, one pool per kind of row; the
            // rows inside a file's body are flat (a rectangle and its texts, placed by x), only a
            // body's first and last row draw the well's rounded end around their content.
            reuseItems: true
            header: Item { height: 16 }
            footer: Item { height: 16 }
            delegate: DelegateChooser {
                role: "kind"
                DelegateChoice {
                    roleValue: "line"
                    DiffLineItem {
                        required property diffRowView modelData
                        row: modelData
                        x: 16
                        width: list.width - 32
                        height: 18
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                DelegateChoice {
                    roleValue: "pair"
                    PairRow { x: 16; width: list.width - 32 }
                }
                DelegateChoice {
                    roleValue: "file"
                    Rectangle {
                        id: fileRow
                        required property diffRowView modelData
                        readonly property diffRowView row: modelData
                        x: 16
                        width: list.width - 32
                        objectName: Metal.indexedId("diff-file", row.file)
                        height: 34
                        Accessible.role: Accessible.Button
                        Accessible.name: row.path
                        Accessible.onPressAction: root.panel.toggleFile(row.path)
                        color: "transparent"
                        Rectangle {
                            anchors.fill: parent
                            anchors.topMargin: fileRow.row.file > 0 ? 6 : 0
                            radius: 9
                            color: headerMouse.containsMouse ? ActivePalette.hover_veil : "transparent"
                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: 8
                                anchors.rightMargin: 8
                                spacing: 8
                                Image {
                                    sourceSize: Qt.size(12, 12)
                                    rotation: fileRow.row.collapsed ? -90 : 0
                                    source: Metal.iconSource("chevron-down", fileRow.row.mutedColor)
                                }
                                Image {
                                    sourceSize: Qt.size(14, 14)
                                    source: Metal.iconSource(fileRow.row.icon, fileRow.row.mutedColor)
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: fileRow.row.path
                                    elide: Text.ElideMiddle
                                    font.family: "Geist Mono"
                                    font.pointSize: 12.5 * 0.75
                                    color: fileRow.row.pathColor
                                }
                                Text { visible: fileRow.row.binary; text: "binary"; font.pointSize: 11.5 * 0.75; color: fileRow.row.mutedColor }
                                Text { visible: !fileRow.row.binary; text: fileRow.row.added; font.family: "Geist Mono"; font.pointSize: 11.5 * 0.75; color: fileRow.row.addedColor }
                                Text { visible: !fileRow.row.binary; text: fileRow.row.removed; font.family: "Geist Mono"; font.pointSize: 11.5 * 0.75; color: fileRow.row.removedColor }
                            }
                            MouseArea {
                                id: headerMouse
                                anchors.fill: parent
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onClicked: root.panel.toggleFile(fileRow.row.path)
                            }
                        }
                    }
                }
                DelegateChoice {
                    // A file body's first or last row: the well, rounded above or below, behind the row's content.
                    Item {
                        id: edge
                        x: 16
                        width: list.width - 32
                        required property diffRowView modelData
                        readonly property int padTop: modelData.bodyTop ? 6 : 0
                        readonly property int padBottom: modelData.bodyBottom ? 6 : 0
                        height: content.height + padTop + padBottom
                        Rectangle {
                            anchors.fill: parent
                            radius: 12
                            color: edge.modelData.wellColor
                        }
                        Rectangle {
                            visible: edge.padTop !== edge.padBottom
                            width: parent.width
                            height: parent.height / 2
                            y: edge.padTop ? parent.height / 2 : 0
                            color: edge.modelData.wellColor
                        }
                        Loader {
                            id: content
                            y: edge.padTop
                            width: parent.width
                            property diffRowView edgeRow: edge.modelData
                            sourceComponent: edgeRow.kind === "pair" ? pairEdge : edgeRow.kind === "note" ? noteEdge : lineEdge
                            Component {
                                id: lineEdge
                                DiffLineItem {
                                    row: content.edgeRow
                                    height: 18
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                }
                            }
                            Component { id: pairEdge; PairRow { modelData: content.edgeRow } }
                            Component { id: noteEdge; NoteRow { row: content.edgeRow } }
                        }
                    }
                }
            }
        }
        Item { Layout.fillHeight: true; visible: !list.visible }
    }


    // The old and the new half of a side-by-side line, a divider between them.
    component PairRow: Item {
        id: pair
        required property diffRowView modelData
        height: 18
        PairHalf { row: pair.modelData; side: pair.modelData.oldSide; width: pair.width / 2 }
        PairHalf { row: pair.modelData; side: pair.modelData.newSide; width: pair.width / 2; x: width }
        Rectangle { x: pair.width / 2 - 1; width: 1; height: 18; color: ActivePalette.divider }
    }
    component PairHalf: Rectangle {
        id: half
        property diffRowView row
        property diffSideView side
        readonly property real numberWidth: row.digits * 7.5
        height: 18
        color: side.background
        Text {
            visible: !half.side.filler
            x: 12
            width: half.numberWidth
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            text: half.side.number
            font.family: "Geist Mono"; font.pixelSize: 12
            color: half.row.numberColor
        }
        Text {
            visible: !half.side.filler
            x: Math.round(22 + half.numberWidth)
            width: 10
            anchors.verticalCenter: parent.verticalCenter
            text: half.side.marker
            font.family: "Geist Mono"; font.pixelSize: 12
            color: half.row.mutedColor
        }
        Text {
            visible: !half.side.filler
            x: Math.round(42 + half.numberWidth)
            width: half.width - x - 12
            anchors.verticalCenter: parent.verticalCenter
            text: half.side.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: "Geist Mono"; font.pixelSize: 12
            color: half.side.textColor
        }
    }
    component NoteRow: Text {
        id: note
        property diffRowView row
        height: 22
        Rectangle { anchors.fill: parent; z: -1; color: note.row.background }
        leftPadding: 12
        topPadding: 4
        text: row.text
        font.family: "Geist Mono"
        font.pixelSize: 12
        color: row.mutedColor
    }
}
