import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Settings

// One model: its star, name, id and badges, its moves, a custom model's edits, and its switch;
// the name editor under it while it is renamed.
Column {
    id: model
    required property string modelKey
    required property string modelId
    required property string name
    required property string badges
    required property int position
    required property bool favorite
    required property bool hidden
    required property bool customOnly
    required property bool first
    required property bool last
    required property bool renaming
    property ProvidersPage page
    property int seed: 0
    readonly property var p: page ? page.page : ({})

    Rectangle {
        Accessible.role: Accessible.ListItem
        Accessible.name: model.name
        width: model.width
        height: 44
        radius: 10
        color: hover.hovered ? ActivePalette.hover_veil : "transparent"
        HoverHandler { id: hover }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 6
            MetalButton {
                objectName: "favorite-" + model.modelKey
                size: Metal.Small
                style: Metal.Ghost
                icon: "icons/star.svg"
                iconColor: model.favorite ? ActivePalette.warning_text : ActivePalette.text_muted
                tooltip: model.favorite ? "Remove from favorites" : "Add to favorites"
                onClicked: model.page.toggleFavorite(model.modelKey)
            }
            Column {
                Layout.fillWidth: true
                spacing: 2
                Row {
                    spacing: 6
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: model.name
                        color: model.hidden ? ActivePalette.text_muted : ActivePalette.text_primary
                        font.pixelSize: 13
                    }
                    MonoLabel { visible: model.modelId !== model.name; anchors.verticalCenter: parent.verticalCenter; text: model.modelId }
                    MonoPill { visible: model.customOnly; anchors.verticalCenter: parent.verticalCenter; caption: "custom" }
                }
                Text {
                    text: model.badges
                    color: ActivePalette.text_muted
                    font.pointSize: 11.5 * 0.75
                }
            }
            MetalButton {
                objectName: "model-up-" + model.modelKey
                size: Metal.Small
                style: Metal.Ghost
                icon: "icons/arrow-up.svg"
                tooltip: "Move up"
                disabled: model.first
                onClicked: model.page.moveModel(model.position, -1)
            }
            MetalButton {
                objectName: "model-down-" + model.modelKey
                size: Metal.Small
                style: Metal.Ghost
                icon: "icons/arrow-down.svg"
                tooltip: "Move down"
                disabled: model.last
                onClicked: model.page.moveModel(model.position, 1)
            }
            MetalButton {
                objectName: "model-edit-" + model.modelKey
                visible: model.customOnly
                size: Metal.Small
                style: Metal.Ghost
                icon: "icons/pencil.svg"
                tooltip: "Edit name"
                onClicked: model.page.startRename(model.modelId)
            }
            MetalButton {
                objectName: "model-remove-" + model.modelKey
                visible: model.customOnly
                size: Metal.Small
                style: Metal.Ghost
                icon: "icons/trash.svg"
                tooltip: "Remove custom model"
                onClicked: model.page.removeCustomModel(model.modelId)
            }
            Item {
                objectName: "model-visible-" + model.modelKey
                implicitWidth: toggle.width
                implicitHeight: toggle.height
                opacity: model.customOnly ? 0.5 : 1
                Toggle {
                    id: toggle
                    objectName: "model-toggle-" + model.modelKey
                    checked: !model.hidden || model.customOnly
                    onToggleRequested: model.page.toggleModelVisible(model.modelKey)
                }
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.NoButton
                    hoverEnabled: true
                    ToolTip.visible: containsMouse
                    ToolTip.delay: 600
                    ToolTip.text: model.customOnly ? "Custom models are always shown in the picker"
                                : model.hidden ? "Hidden from picker" : "Shown in picker"
                }
            }
        }
    }
    Row {
        visible: model.renaming
        x: 44
        height: visible ? 40 : 0
        spacing: 8
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Display name"
            color: ActivePalette.text_secondary
            font.pointSize: 12.5 * 0.75
        }
        Loader {
            active: model.renaming
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: ProviderInput {
                objectName: "custom-name"
                width: 200
                seed: model.p.renameText || ""
                seedGeneration: model.seed
                placeholder: model.p.renamePlaceholder || ""
                onEdited: (text) => model.page.editField("rename", text)
                field.onAccepted: model.page.saveRename()
                Component.onCompleted: field.forceActiveFocus()
            }
        }
        MetalButton { objectName: "custom-name-save"; style: Metal.Primary; label: "Save"; onClicked: model.page.saveRename() }
        MetalButton { objectName: "custom-name-cancel"; style: Metal.Ghost; label: "Cancel"; onClicked: model.page.cancelRename() }
    }
}
