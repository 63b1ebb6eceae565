import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Toolkit
import Quorline.Usage

// The usage-hub editor: the configured hubs with their Remove buttons, and the form that adds
// one. Everything shown comes from `model` (a HubSettings).
Column {
    id: root
    property HubSettings model
    objectName: "usage-providers"
    spacing: 10

    Connections {
        target: root.model
        function onFocusNameRequested() { nameInput.forceActiveFocus() }
    }

    RowLayout {
        x: 16
        width: parent.width - 32
        spacing: 8
        Column {
            Layout.fillWidth: true
            spacing: 3
            Item {
                width: parent.width
                height: 28
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Usage providers"
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: ActivePalette.text_secondary
                }
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: "Hubs whose usage the Usage page adds to the session logs."
                font.pixelSize: 12
                lineHeight: 18
                lineHeightMode: Text.FixedHeight
                color: ActivePalette.text_muted
            }
        }
        MetalButton {
            objectName: "add-hub"
            icon: "icons/plus.svg"
            label: "Add hub"
            disabled: root.model.editing
            onClicked: root.model.clear()
        }
    }

    UsageCard {
        width: root.width
        Repeater {
            model: root.model.hubs
            Column {
                id: hub
                required property var modelData
                required property int index
                width: parent.width
                Divider { visible: hub.index > 0; x: 16; width: parent.width - 32 }
                RowLayout {
                    x: 18
                    width: parent.width - 36
                    height: hubText.implicitHeight + 28
                    spacing: 12
                    Image {
                        sourceSize: Qt.size(16, 16)
                        source: Metal.iconSource("icons/network.svg", ActivePalette.text_secondary)
                    }
                    Column {
                        id: hubText
                        Layout.fillWidth: true
                        spacing: 3
                        Text { text: hub.modelData.name; font.pixelSize: 14; font.weight: Font.Medium; color: ActivePalette.text_primary }
                        Text { text: hub.modelData.detail; font.pointSize: 12.5 * 0.75; color: ActivePalette.text_muted }
                    }
                    MetalButton {
                        objectName: Metal.indexedId("remove-hub", hub.index)
                        label: "Remove"
                        size: Metal.Compact
                        onClicked: root.model.remove(index)
                    }
                }
            }
        }
        Column {
            objectName: "hub-form"
            visible: root.model.editing
            x: 18
            width: parent.width - 36
            topPadding: 16
            bottomPadding: 16
            spacing: 10

            component FieldRow: RowLayout {
                id: field
                property string label
                property alias input: box.children
                width: parent.width
                spacing: 16
                Text { Layout.preferredWidth: 120; text: field.label; font.pixelSize: 13; font.weight: Font.Medium; color: ActivePalette.text_primary }
                ShadowBox {
                    id: box
                    Layout.fillWidth: true
                    height: 32
                    radius: 12
                    gradientFrom: ActivePalette.well_top
                    gradientTo: ActivePalette.well_bottom
                    shadows: ActivePalette.well_shadow
                }
            }

            FieldRow {
                label: "Name"
                input: KitTextField {
                    id: nameInput
                    objectName: "hub-name"
                    Accessible.name: "Hub name"
                    anchors.fill: parent
                    leftPadding: 11
                    rightPadding: 11
                    background: Item {}
                    placeholderText: "CLIProxyAPI"
                    text: root.model.nameText
                    color: ActivePalette.text_primary
                    placeholderTextColor: ActivePalette.text_muted
                    font.pointSize: 12.5 * 0.75
                    onTextEdited: root.model.setName(text)
                }
            }
            FieldRow {
                label: "URL"
                input: KitTextField {
                    objectName: "hub-url"
                    Accessible.name: "Hub URL"
                    anchors.fill: parent
                    leftPadding: 11
                    rightPadding: 11
                    background: Item {}
                    placeholderText: "http://127.0.0.1:8317"
                    text: root.model.urlText
                    color: ActivePalette.text_primary
                    placeholderTextColor: ActivePalette.text_muted
                    font.pointSize: 12.5 * 0.75
                    onTextEdited: root.model.setUrl(text)
                }
            }
            FieldRow {
                label: "Management key"
                input: KitTextField {
                    objectName: "hub-key"
                    Accessible.name: "Management key"
                    anchors.fill: parent
                    leftPadding: 11
                    rightPadding: 11
                    background: Item {}
                    placeholderText: "Management key"
                    echoMode: TextInput.Password
                    text: root.model.keyText
                    color: ActivePalette.text_primary
                    placeholderTextColor: ActivePalette.text_muted
                    font.pointSize: 12.5 * 0.75
                    onTextEdited: root.model.setKey(text)
                }
            }
            RowLayout {
                width: parent.width
                spacing: 16
                Text { Layout.preferredWidth: 120; text: "Kind"; font.pixelSize: 13; font.weight: Font.Medium; color: ActivePalette.text_primary }
                MonoPill { caption: "CLI Proxy" }
                Item { Layout.fillWidth: true }
            }
            RowLayout {
                width: parent.width
                spacing: 8
                Text {
                    objectName: "hub-error"
                    visible: root.model.error !== ""
                    text: root.model.error
                    font.pointSize: 12.5 * 0.75
                    color: ActivePalette.danger_text
                }
                Item { Layout.fillWidth: true; height: 1 }
                MetalButton { objectName: "hub-cancel"; label: "Cancel"; onClicked: root.model.cancel() }
                MetalButton { objectName: "hub-save"; label: "Save"; style: Metal.Primary; onClicked: root.model.save() }
            }
        }
        UsageNote {
            visible: root.model.noHubsNote
            width: parent.width
            note: "No hubs configured."
        }
    }
}
