import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Settings

// The page of the selected instance: its identity (with update, reset and removal), account,
// runtime fields, environment variables and models.
Column {
    id: root
    property ProvidersPage page
    readonly property var p: page ? page.page : ({})
    readonly property int seed: page ? page.seed : 0
    topPadding: 16
    bottomPadding: 16
    spacing: 20

    component Title: Item {
        id: title
        property string text
        width: root.width
        height: 24
        Text {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            text: title.text
            color: ActivePalette.text_secondary
            font.pixelSize: 13
            font.weight: Font.Medium
        }
    }

    component Field: ProviderInput {
        property string name
        width: 224
        seedGeneration: root.seed
        onEdited: (text) => root.page.editField(name, text)
        onCommitted: root.page.commit()
    }

    // ---- identity ----
    Column {
        width: root.width
        Item {
            width: root.width
            height: 32
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 8
                ProviderBadge { icon: root.p.icon || ""; accent: root.p.accentColor || ""; size: 16 }
                Text {
                    objectName: "provider-title"
                    text: root.p.title || ""
                    color: ActivePalette.text_primary
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
                Item { Layout.fillWidth: true }
                MetalButton {
                    objectName: "update-provider"
                    visible: root.p.showUpdate === true
                    icon: "icons/arrow-up.svg"
                    label: root.p.updateLabel || ""
                    tooltip: root.p.updating === true ? "" : "Update now"
                    disabled: root.p.updating === true
                    onClicked: root.page.startUpdate()
                }
                MetalButton {
                    objectName: "reset-provider"
                    visible: root.p.showReset === true
                    size: Metal.Compact
                    style: Metal.Ghost
                    icon: "icons/undo-2.svg"
                    tooltip: root.p.resetTooltip || ""
                    onClicked: root.page.reset()
                }
                MetalButton {
                    objectName: "remove-provider"
                    visible: root.p.showRemove === true
                    size: Metal.Compact
                    style: Metal.Ghost
                    icon: "icons/trash.svg"
                    tooltip: root.p.removeTooltip || ""
                    onClicked: root.page.remove()
                }
            }
        }
        ProviderRowView {
            width: root.width
            divided: false
            label: "Display name"
            note: root.p.note || ""
            Rectangle {
                objectName: "accent-swatch"
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                radius: 14
                color: (root.p.accentColor || "").length > 0 ? root.p.accentColor : ActivePalette.surface_sunken
                Image {
                    visible: (root.p.accentColor || "").length === 0
                    anchors.centerIn: parent
                    source: Metal.iconSource("icons/plus.svg", ActivePalette.text_secondary)
                    sourceSize: Qt.size(12, 12)
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.page.toggleAccentPicker()
                }
            }
            Field { objectName: "provider-name"; name: "name"; seed: root.p.nameText || ""; placeholder: root.p.namePlaceholder || "" }
        }
        Flow {
            objectName: "accent-picker"
            visible: root.p.accentOpen === true
            x: 16
            width: root.width - 32
            spacing: 8
            bottomPadding: 12
            Repeater {
                model: root.p.accentOpen === true ? root.p.accentChoices : []
                delegate: Rectangle {
                    required property var modelData
                    required property int index
                    objectName: modelData.id
                    width: 22
                    height: 22
                    radius: 11
                    color: modelData.color
                    border.width: modelData.selected ? 2 : 0
                    border.color: ActivePalette.text_primary
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.page.pickAccent(index)
                    }
                }
            }
            Field { objectName: "provider-accent"; name: "accent"; width: 96; seed: root.p.accentText || ""; placeholder: root.p.accentPlaceholder || "" }
            MetalButton {
                objectName: "clear-accent"
                size: Metal.Compact
                label: "Clear color"
                onClicked: root.page.clearAccent()
            }
        }
    }

    // ---- setup ----
    Column {
        width: root.width
        Title { text: "Setup" }
        ProviderRowView { width: root.width; divided: false; label: "Account"; description: root.p.account || "" }
    }

    // ---- runtime ----
    Column {
        width: root.width
        Title { text: "Runtime" }
        ProviderRowView {
            width: root.width
            divided: false
            label: "Binary path"
            description: root.p.binaryDescription || ""
            note: root.p.binaryNote || ""
            Field { objectName: "provider-binary"; name: "binary"; seed: root.p.binaryText || ""; placeholder: root.p.binaryPlaceholder || "" }
        }
        ProviderRowView {
            width: root.width
            label: root.p.homeLabel || ""
            description: root.p.homeDescription || ""
            Field { objectName: "provider-home"; name: "home"; seed: root.p.homeText || ""; placeholder: root.p.homePlaceholder || "" }
        }
        ProviderRowView {
            visible: root.p.autoCompactShown === true
            width: root.width
            label: "Auto-compact after"
            description: "Compact after 100,000 to 1,000,000 tokens. Leave empty to use Claude's default."
            note: root.p.autoCompactError || ""
            noteDanger: true
            Field { objectName: "provider-auto-compact"; name: "auto_compact"; seed: root.p.autoCompactText || ""; placeholder: root.p.autoCompactPlaceholder || "" }
        }
        ProviderRowView {
            width: root.width
            label: "Launch arguments"
            description: root.p.argsDescription || ""
            Field { objectName: "provider-args"; name: "args"; seed: root.p.argsText || ""; placeholder: root.p.argsPlaceholder || "" }
        }
    }

    // ---- environment ----
    ProviderEnvSection { width: root.width; page: root.page }

    // ---- models ----
    ProviderModelsSection { width: root.width; page: root.page }
}
