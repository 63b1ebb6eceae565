import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Assets
import Quorline.Toolkit
import Quorline.Palette

// The command palette's panel: the query row, the grouped results and the key hints. Every
// decision is the palette model's; this file lays it out and forwards keys and clicks.
Item {
    id: root
    objectName: "command-palette"
    property CommandPalette model
    KeyContext.name: "CommandPalette"
    Actions.table: root.model ? root.model.actions : null
    implicitWidth: 600
    implicitHeight: column.implicitHeight

    // Gives the keys to the query input (the frame calls it when the palette opens).
    function focusQuery() { query.forceActiveFocus() }

    Binding {
        target: root.model
        when: root.model !== null
        property: "paletteDark"
        value: ActivePalette.dark
    }

    ShadowBox {
        anchors.fill: parent
        radius: 18
        color: ActivePalette.popover_bg
        shadows: ActivePalette.panel_shadow
    }
    // The panel takes the pointer: nothing beneath it hovers or scrolls.
    MouseArea { anchors.fill: parent; hoverEnabled: true; onWheel: (wheel) => wheel.accepted = true }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            spacing: 10

            Icon {
                objectName: "palette-back"
                visible: root.model && root.model.depth > 1
                name: "arrow-left"
                size: 16
                color: ActivePalette.text_secondary
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.model.goBack()
                }
            }
            Icon {
                objectName: "palette-search-icon"
                visible: !root.model || root.model.depth <= 1
                name: "search"
                size: 16
                color: "#8e8e93"
            }
            TextField {
                id: query
                objectName: "palette-query"
                cursorDelegate: Caret {}
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                background: null
                padding: 0
                font.pixelSize: 14
                color: ActivePalette.text_primary
                placeholderText: root.model ? root.model.placeholder : ""
                placeholderTextColor: ActivePalette.text_muted
                text: root.model ? root.model.query : ""
                onTextEdited: root.model.textEdited(text)
                onAccepted: root.model.confirm()
                Keys.onTabPressed: (event) => { root.model.completeFolder(); event.accepted = true }
                Keys.onBacktabPressed: (event) => event.accepted = true
                Keys.onPressed: (event) => {
                    if (event.key >= Qt.Key_0 && event.key <= Qt.Key_9
                            && root.model.shortcutKey(String(event.key - Qt.Key_0), event.modifiers))
                        event.accepted = true
                }
            }
            RowLayout {
                visible: root.model && root.model.folderPage
                spacing: 6
                MetalButton {
                    objectName: "palette-add-folder"
                    size: Metal.Small
                    label: "Add"
                    tooltip: "Add the folder in the field as a project"
                    disabled: !root.model || !root.model.addFolderEnabled
                    onClicked: root.model.openTypedFolder()
                }
                Keycap { label: "Enter" }
            }
        }

        Divider { Layout.fillWidth: true }

        Item {
            Layout.fillWidth: true
            // An empty list still leaves room for the line that says nothing matches.
            Layout.preferredHeight: root.model && root.model.folderPage
                                    ? 360 : Math.min(448, Math.max(results.contentHeight + 12,
                                                                   emptyLine.visible ? emptyLine.y + emptyLine.height + 40 : 0))
            Text {
                id: emptyLine
                objectName: "palette-empty"
                visible: text.length > 0
                anchors.horizontalCenter: parent.horizontalCenter
                y: 40
                text: root.model ? root.model.emptyText : ""
                font.pixelSize: 13
                color: ActivePalette.text_muted
            }
            ListView {
                id: results
                objectName: "palette-results"
                anchors.fill: parent
                anchors.margins: 6
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                // Rows are made only as they come into view, never ahead of it: a row made ahead
                // between frames was cancelled by its old index once a query emptied the list.
                // A palette row is cheap to make during a scroll.
                cacheBuffer: 0
                model: root.model ? root.model.rows : null
                currentIndex: root.model ? root.model.highlighted : -1
                highlightFollowsCurrentItem: false
                onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)
                delegate: PaletteRow {
                    width: results.width
                    highlighted: root.model !== null && root.model.highlighted === index
                    badgeTextColor: root.model ? root.model.badgeTextColor : ActivePalette.text_muted
                    onClicked: root.model.clickRow(index)
                }
            }
        }

        Divider { Layout.fillWidth: true }

        RowLayout {
            objectName: "palette-footer"
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            spacing: 14
            PaletteHint { keys: root.model ? root.model.navigateKeys : []; label: "Navigate" }
            PaletteHint { keys: ["Tab"]; label: "Complete"; visible: root.model && root.model.folderPage }
            PaletteHint { keys: ["Enter"]; label: "Select" }
            PaletteHint {
                objectName: "palette-hint-back"
                keys: root.model ? root.model.backKeys : []
                label: "Back"
                visible: root.model && root.model.depth > 1
            }
            PaletteHint { keys: root.model ? root.model.closeKeys : []; label: "Close" }
            Item { Layout.fillWidth: true }
        }
    }
}
