import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Assets
import Quorline.ChatView

// Attached images as chips, other files as rows with their size; each can be removed.
ColumnLayout {
    id: root
    // The view's composer, whose attachments these are.
    property ComposerModel model
    spacing: 8

    Flow {
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: root.model.attachedImages
            delegate: Rectangle {
                id: attachmentImage
                required property var modelData
                objectName: Metal.indexedId("attachment-image", modelData.index)
                width: 64; height: 64; radius: 8
                color: ActivePalette.surface_sunken
                Image {
                    anchors.fill: parent; anchors.margins: 2
                    source: attachmentImage.modelData.source
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                }
                MetalButton {
                    objectName: Metal.indexedId("remove-image", attachmentImage.modelData.index)
                    anchors.top: parent.top; anchors.right: parent.right
                    icon: "icons/close.svg"
                    tooltip: attachmentImage.modelData.removeTooltip
                    size: Metal.Small
                    style: Metal.Ghost
                    onClicked: root.model.removeAttachment(modelData.index)
                }
            }
        }
    }
    Repeater {
        model: root.model.attachedFiles
        delegate: RowLayout {
            id: attachmentFile
            required property var modelData
            objectName: Metal.indexedId("attachment-file", modelData.index)
            Layout.fillWidth: true
            spacing: 8
            Icon { name: "file"; size: 14; color: ActivePalette.text_muted }
            Text { text: attachmentFile.modelData.name; font.pixelSize: 13; color: ActivePalette.text_primary; elide: Text.ElideMiddle; Layout.fillWidth: true }
            Text { text: attachmentFile.modelData.size; font.pixelSize: 12; color: ActivePalette.text_muted }
            MetalButton {
                objectName: Metal.indexedId("remove-file", attachmentFile.modelData.index)
                icon: "icons/close.svg"
                tooltip: attachmentFile.modelData.removeTooltip
                size: Metal.Small
                style: Metal.Ghost
                onClicked: root.model.removeAttachment(modelData.index)
            }
        }
    }
}
