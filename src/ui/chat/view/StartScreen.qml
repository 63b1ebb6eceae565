import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Assets
import Quorline.ChatView

// The screen of a thread without items, above the composer: the question, the project picker
// and its menu. Every text and choice is StartScreenModel's.
Item {
    id: root
    objectName: "start-screen"
    property StartScreenModel model

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.bottomMargin: 48
        spacing: 0

        Item { Layout.fillHeight: true }

        Row {
            objectName: "start-headline"
            Layout.alignment: Qt.AlignHCenter
            spacing: 0
            Text {
                text: root.model ? root.model.headline : ""
                font.pixelSize: 30
                lineHeight: 36
                lineHeightMode: Text.FixedHeight
                color: ActivePalette.text_primary
            }
            DashedLink {
                objectName: "start-project"
                visible: root.model && !root.model.scratch
                label: root.model ? root.model.projectLabel : ""
                height: 36
                maxWidth: 256
                pixelSize: 30
                textColor: ActivePalette.text_primary
                onClicked: menu.openUnder(this)
            }
            Text {
                visible: root.model && !root.model.scratch
                text: "?"
                font.pixelSize: 30
                lineHeight: 36
                lineHeightMode: Text.FixedHeight
                color: ActivePalette.text_primary
            }
        }

        Item {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            implicitHeight: 24
            implicitWidth: root.model && root.model.scratch ? pick.width : without.implicitWidth
            DashedLink {
                id: pick
                objectName: "pick-project"
                visible: root.model && root.model.scratch
                label: "No project"
                height: 24
                pixelSize: 14
                textColor: ActivePalette.text_muted
                onClicked: menu.openUnder(this)
            }
            Text {
                id: without
                objectName: "start-without-project"
                visible: root.model && !root.model.scratch
                anchors.verticalCenter: parent.verticalCenter
                text: "or start without a project"
                font.pixelSize: 14
                color: withoutMouse.containsMouse ? ActivePalette.text_primary : ActivePalette.text_muted
                MouseArea {
                    id: withoutMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.model.startWithoutProject()
                }
            }
        }

        Item { implicitHeight: 24 }
        Item { Layout.fillHeight: true }
    }

    Popup {
        id: menu
        objectName: "project-menu"
        padding: 0
        width: 240
        // From the rows, not the list's content, so opening never feeds back into the layout.
        height: {
            let h = 8
            const rows = root.model ? root.model.menuRows : []
            for (let i = 0; i < rows.length; ++i) h += rows[i].separator ? 9 : 30
            return Math.min(320, h)
        }
        background: PopoverSurface {}
        function openUnder(anchor) {
            const p = anchor.mapToItem(root, 0, anchor.height + 4)
            x = Math.max(0, Math.min(p.x, root.width - width))
            y = p.y
            open()
        }
        ListView {
            id: list
            anchors.fill: parent
            anchors.margins: 4
            clip: true
            model: root.model ? root.model.menuRows : []
            delegate: Item {
                id: projectMenu
                required property var modelData
                required property int index
                width: list.width
                height: modelData.separator ? 9 : 30
                objectName: "project-menu-" + index
                Rectangle {
                    visible: projectMenu.modelData.separator
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 1
                    color: ActivePalette.divider
                }
                Rectangle {
                    visible: !projectMenu.modelData.separator
                    anchors.fill: parent
                    radius: 8
                    color: rowMouse.containsMouse ? ActivePalette.hover_veil : "transparent"
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        spacing: 8
                        Icon {
                            visible: projectMenu.modelData.icon.length > 0
                            name: projectMenu.modelData.icon
                            size: 14
                            color: ActivePalette.text_secondary
                        }
                        Text {
                            Layout.fillWidth: true
                            text: projectMenu.modelData.label
                            elide: Text.ElideRight
                            font.pixelSize: 13
                            color: ActivePalette.text_primary
                        }
                        Icon {
                            visible: projectMenu.modelData.checked
                            name: "check"
                            size: 14
                            color: ActivePalette.text_primary
                        }
                    }
                    MouseArea {
                        id: rowMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            menu.close()
                            root.model.chooseMenuRow(index)
                        }
                    }
                }
            }
        }
    }
}
