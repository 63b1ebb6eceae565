import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Settings

// The "Models" section: the counts, the filter (past eight models), show-all or hide-all and the
// custom model form; then Favorites, All and Hidden from picker, each model with its star, its
// moves, its custom edits and its switch.
Column {
    id: root
    property ProvidersPage page
    readonly property var p: page ? page.page : ({})
    readonly property int seed: page ? page.seed : 0
    spacing: 8

    Item {
        width: root.width
        height: 24
        Text {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            text: "Models"
            color: ActivePalette.text_secondary
            font.pixelSize: 13
            font.weight: Font.Medium
        }
    }
    RowLayout {
        x: 16
        width: root.width - 32
        spacing: 8
        Text {
            objectName: "model-counts"
            text: root.p.modelCounts || ""
            color: ActivePalette.text_muted
            font.pixelSize: 12
        }
        Item { Layout.fillWidth: true }
        ProviderInput {
            objectName: "model-filter"
            visible: root.p.filterShown === true
            width: 180
            seed: root.p.filterText || ""
            seedGeneration: root.seed
            placeholder: root.p.filterPlaceholder || ""
            onEdited: (text) => root.page.setFilter(text)
        }
        MetalButton {
            objectName: "models-visibility"
            style: Metal.Ghost
            label: root.p.visibilityLabel || ""
            disabled: root.p.visibilityDisabled === true
            onClicked: root.page.toggleAllVisibility()
        }
        MetalButton {
            objectName: "add-custom-model"
            icon: "icons/plus.svg"
            label: "Add custom model"
            disabled: root.p.adding === true
            onClicked: { root.page.openAddModel(); slug.field.forceActiveFocus() }
        }
    }
    Column {
        visible: root.p.adding === true
        x: 16
        width: root.width - 32
        spacing: 6
        Row {
            spacing: 8
            ProviderInput {
                id: slug
                objectName: "custom-model-slug"
                width: 260
                seed: root.p.slugText || ""
                seedGeneration: root.seed
                placeholder: root.p.slugPlaceholder || ""
                onEdited: (text) => root.page.editField("slug", text)
                field.onAccepted: root.page.submitCustomModel()
            }
            MetalButton { objectName: "custom-model-add"; style: Metal.Primary; label: "Add"; onClicked: root.page.submitCustomModel() }
            MetalButton { objectName: "custom-model-cancel"; style: Metal.Ghost; label: "Cancel"; onClicked: root.page.cancelAddModel() }
        }
        Text {
            objectName: "custom-model-error"
            visible: (root.p.customError || "").length > 0
            text: root.p.customError || ""
            color: ActivePalette.danger_text
            font.pixelSize: 12
        }
    }
    Repeater {
        model: root.page ? root.page.modelGroups : null
        delegate: Column {
            id: group
            required property string title
            required property bool shown
            required property QtObject rows
            objectName: "model-group-" + title
            visible: shown
            width: root.width
            spacing: 2
            Text {
                x: 16
                text: group.title
                color: ActivePalette.text_muted
                font.pointSize: 11.5 * 0.75
                font.weight: Font.Medium
            }
            Repeater {
                model: group.rows
                delegate: ProviderModelRow { width: root.width; page: root.page; seed: root.seed }
            }
        }
    }
    Text {
        objectName: "models-empty"
        visible: (root.p.emptyLine || "").length > 0
        x: 16
        text: root.p.emptyLine || ""
        color: ActivePalette.text_muted
        font.pointSize: 12.5 * 0.75
    }
    SectionNote {
        width: root.width
        text: "Favorites, visibility, and ordering are saved on this device. Custom models are saved with the instance."
    }
}
