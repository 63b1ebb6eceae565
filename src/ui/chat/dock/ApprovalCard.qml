import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.ChatDock

// A tool call that waits for the user's permission: what it wants to do, its whole input on
// request, what "always allow" would add, and the decisions.
DockCard {
    id: root
    property DockModel dock: null
    property approvalCardView approval
    readonly property alias a: root.approval
    readonly property int item: approval.item
    tinted: true

    RowLayout {
        width: parent.width
        spacing: 8
        Item {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 16
            implicitHeight: 18
            Image { y: 2; sourceSize: Qt.size(16, 16); source: Metal.iconSource("shield", ActivePalette.warning_text) }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Item {
                Layout.fillWidth: true
                implicitHeight: titleText.implicitHeight
                Text { id: titleText; text: root.a.title; textFormat: Text.PlainText; font.pixelSize: 11; font.weight: Font.Medium; color: ActivePalette.warning_text }
                Text {
                    visible: root.a.mcpLabel !== ""
                    x: titleText.width + 8
                    width: parent.width - x - counterText.width - 8
                    text: root.a.mcpLabel
                    elide: Text.ElideRight
                    font.pixelSize: 11
                    color: ActivePalette.text_muted
                }
                Text { id: counterText; anchors.right: parent.right; visible: root.a.counter !== ""; text: root.a.counter; font.pixelSize: 11; color: ActivePalette.text_muted }
            }
            Flickable {
                objectName: "approval-detail"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(80, detail.implicitHeight)
                contentHeight: detail.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Text {
                    id: detail
                    width: parent.width
                    wrapMode: Text.WrapAnywhere
                    text: root.a.detail
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.family: root.a.mono ? "Geist Mono" : ""
                    color: ActivePalette.text_primary
                }
            }
            // The whole input, for reading before approving (long sections are cut).
            Text {
                objectName: Metal.indexedId("approval-show-input", root.item)
                text: root.a.inputToggle
                font.pixelSize: 11
                font.underline: inputMouse.containsMouse
                color: ActivePalette.text_muted
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: root.dock.toggleApprovalInput()
                MouseArea { id: inputMouse; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: root.dock.toggleApprovalInput() }
            }
            ShadowBox {
                objectName: "approval-input"
                visible: !!root.dock && root.dock.approvalInputOpen
                Layout.fillWidth: true
                Layout.preferredHeight: visible ? Math.min(240, inputText.implicitHeight + 16) : 0
                radius: 10
                gradientFrom: ActivePalette.well_top
                gradientTo: ActivePalette.surface_sunken
                Flickable {
                    anchors.fill: parent
                    anchors.margins: 8
                    contentHeight: inputText.implicitHeight
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}
                    TextEdit {
                        id: inputText
                        width: parent.width
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.WrapAnywhere
                        text: root.a.fullInput
                        font.family: "Geist Mono"
                        font.pixelSize: 11
                        color: ActivePalette.text_secondary
                    }
                }
            }
            RowLayout {
                spacing: 6
                MetalButton {
                    objectName: Metal.indexedId("approval-decline", root.item)
                    label: "Decline"; size: Metal.Compact
                    onClicked: root.dock.decline()
                }
                MetalButton {
                    objectName: Metal.indexedId("approval-approve", root.item)
                    label: "Approve"; size: Metal.Compact; style: Metal.Primary
                    onClicked: root.dock.approve()
                }
                MetalButton {
                    id: more
                    objectName: Metal.indexedId("approval-more", root.item)
                    // The open menu is not covered by the button's own tooltip.
                    label: "⋯"; tooltip: menu.opened ? "" : "More approval options"; size: Metal.Compact
                    onClicked: menu.open()
                    Popup {
                        id: menu
                        objectName: "approval-menu"
                        y: -height - 4
                        padding: 4
                        background: PopoverSurface {}
                        contentItem: Column {
                            spacing: 0
                            MenuEntry {
                                objectName: "approval-cancel"
                                label: "Cancel"
                                onClicked: { menu.close(); root.dock.cancelRequest() }
                            }
                            MenuEntry {
                                objectName: "approval-always"
                                visible: root.a.canAlways
                                label: "Always allow this session"
                                onClicked: { menu.close(); root.dock.alwaysAllow() }
                            }
                            // What "always allow" would add.
                            Repeater {
                                model: root.a.grants
                                Text {
                                    required property string modelData
                                    objectName: "approval-grant"
                                    leftPadding: 8; rightPadding: 8; bottomPadding: 2
                                    text: modelData
                                    textFormat: Text.PlainText
                                    font.pixelSize: 11
                                    font.family: "Geist Mono"
                                    color: ActivePalette.text_muted
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
