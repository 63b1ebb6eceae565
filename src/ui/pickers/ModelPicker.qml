import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Assets
import Quorline.Pickers

// The model picker popover: rail of favourites and instances, search, rows. All decisions are the
// picker object's; this lays them out and forwards input.
Item {
    id: root
    property ModelPickerModel picker: null

    width: 360
    height: Math.min(346, Math.max(rail.implicitHeight, main.implicitHeight))
    focus: true

    Keys.onPressed: (event) => { if (picker && picker.keyDown(event.key, event.modifiers)) event.accepted = true }

    Connections {
        target: root.picker
        function onFocusSearch() { search.forceActiveFocus() }
    }
    // The picker asks for the search field's focus as it opens, before the popover is shown.
    onVisibleChanged: if (visible && picker) search.forceActiveFocus()

    ShadowBox {
        anchors.fill: parent
        radius: 14
        color: ActivePalette.popover_bg
        shadows: ActivePalette.popover_shadow
    }

    Row {
        anchors.fill: parent
        clip: true

        Rectangle {
            id: rail
            objectName: "model-rail"
            visible: !!root.picker && !root.picker.searching
            width: visible ? 44 : 0
            height: parent.height
            radius: 14
            color: Qt.alpha(ActivePalette.text_primary, 0.03)
            implicitHeight: railColumn.implicitHeight + 8
            Flickable {
                anchors.fill: parent
                anchors.margins: 4
                contentHeight: railColumn.implicitHeight
                clip: true
                Column {
                    id: railColumn
                    spacing: 2
                    Repeater {
                        model: root.picker ? root.picker.rail : []
                        delegate: Column {
                            id: railButton
                            required property railButtonView modelData
                            required property int index
                            spacing: 2
                            Rectangle {
                                objectName: "rail-" + railButton.modelData.id
                                Accessible.role: Accessible.Button
                                Accessible.name: railButton.modelData.tooltip
                                Accessible.onPressAction: root.picker.selectRail(modelData.id)
                                width: 36; height: 36; radius: 8
                                color: railMouse.containsMouse ? Qt.alpha(ActivePalette.text_primary, 0.10) : "transparent"
                                ProviderIcon {
                                    visible: !railButton.modelData.favorites
                                    anchors.centerIn: parent
                                    size: 20
                                    path: railButton.modelData.icon; tint: railButton.modelData.iconTint
                                }
                                Icon {
                                    visible: railButton.modelData.favorites
                                    anchors.centerIn: parent
                                    size: 20
                                    path: "icons/star-fill.svg"
                                    color: ActivePalette.text_primary
                                }
                                Rectangle {
                                    visible: railButton.modelData.selected
                                    x: 0; width: 3; height: 20; radius: 1.5
                                    anchors.verticalCenter: parent.verticalCenter
                                    color: ActivePalette.success
                                }
                                Rectangle {
                                    visible: railButton.modelData.badge.length > 0
                                    anchors.right: parent.right; anchors.bottom: parent.bottom
                                    width: Math.max(12, badgeText.implicitWidth + 4); height: 12; radius: 6
                                    color: ActivePalette.popover_bg
                                    Text {
                                        id: badgeText
                                        anchors.centerIn: parent
                                        text: railButton.modelData.badge
                                        font.pixelSize: 7; font.weight: 600
                                        color: ActivePalette.text_muted
                                    }
                                }
                                MouseArea {
                                    id: railMouse
                                    anchors.fill: parent
                                    hoverEnabled: true
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: root.picker.selectRail(modelData.id)
                                }
                                ToolTip.visible: railMouse.containsMouse
                                ToolTip.text: railButton.modelData.tooltip
                            }
                            Rectangle {
                                visible: railButton.index === 0
                                width: 36; height: 1
                                color: ActivePalette.divider
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            visible: rail.visible
            width: 1; height: parent.height
            color: Qt.alpha(ActivePalette.divider, 0.7)
        }

        Rectangle {
            id: mainColumn
            width: parent.width - (rail.visible ? 45 : 0)
            height: parent.height
            color: Qt.alpha(ActivePalette.text_primary, 0.02)
            radius: 14
            Column {
                id: main
                x: 6; y: 6
                width: parent.width - 12
                spacing: 6
                Row {
                    spacing: 6
                    height: 24
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        path: "icons/search.svg"; size: 16
                        color: Qt.alpha(ActivePalette.text_muted, 0.55)
                    }
                    TextInput {
                        id: search
                        objectName: "model-search"
                        cursorDelegate: Caret {}
                        Accessible.role: Accessible.EditableText
                        Accessible.name: "Search models"
                        anchors.verticalCenter: parent.verticalCenter
                        width: main.width - 30
                        font.pixelSize: 13
                        color: ActivePalette.text_primary
                        text: root.picker ? root.picker.searchText : ""
                        onTextEdited: root.picker.searchText = text
                        Keys.onPressed: (event) => { if (root.picker.keyDown(event.key, event.modifiers)) event.accepted = true }
                        Text {
                            visible: search.text.length === 0
                            text: "Search models..."
                            font: search.font
                            color: ActivePalette.text_muted
                        }
                    }
                }
                // A list view, so a search over thousands of models makes only the rows in sight.
                ListView {
                    id: list
                    objectName: "model-list"
                    width: main.width
                    height: Math.min(290, contentHeight)
                    clip: true
                    spacing: 2
                    boundsBehavior: Flickable.StopAtBounds
                    model: root.picker ? root.picker.rows : []
                    delegate: PickerRow {
                        required property modelRowView modelData
                        row: modelData
                        picker: root.picker
                        width: list.width
                    }
                    footer: Column {
                        width: list.width
                        spacing: 2
                        topPadding: list.count > 0 ? 2 : 0
                        Text {
                            visible: !!root.picker && root.picker.empty
                            width: parent.width
                            padding: 8
                            horizontalAlignment: Text.AlignHCenter
                            text: "No models found"
                            font.pixelSize: 14
                            color: ActivePalette.text_muted
                        }
                        Rectangle {
                            objectName: "legacy-models"
                            visible: !!root.picker && root.picker.legacyShown
                            width: parent.width; height: 28; radius: 8
                            color: legacyMouse.containsMouse ? ActivePalette.hover_veil : "transparent"
                            Row {
                                x: 8; spacing: 6
                                anchors.verticalCenter: parent.verticalCenter
                                Icon {
                                    path: !!root.picker && root.picker.legacyOpen ? "icons/chevron-down.svg" : "icons/chevron-right.svg"
                                    size: 16; color: ActivePalette.text_muted
                                }
                                Text { text: "Legacy models"; font.pixelSize: 12; font.weight: 500; color: ActivePalette.text_primary }
                                Text {
                                    text: root.picker ? root.picker.legacyCountText : ""
                                    font.pixelSize: 12; color: Qt.alpha(ActivePalette.text_muted, 0.7)
                                }
                            }
                            MouseArea {
                                id: legacyMouse
                                anchors.fill: parent
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onClicked: root.picker.toggleLegacy()
                            }
                        }
                        Repeater {
                            model: root.picker ? root.picker.legacyRows : []
                            delegate: PickerRow { required property modelRowView modelData; row: modelData; picker: root.picker; width: list.width }
                        }
                    }
                }
                Text {
                    objectName: "provider-notice"
                    visible: text.length > 0
                    width: main.width
                    wrapMode: Text.Wrap
                    text: root.picker ? root.picker.notice : ""
                    font.pixelSize: 12
                    lineHeight: 16.5; lineHeightMode: Text.FixedHeight
                    color: ActivePalette.text_muted
                }
            }
        }
    }
}
