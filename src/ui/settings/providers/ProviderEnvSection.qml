import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Settings

// The "Environment" section: "Add variable", one line per variable (key = value, the lock that
// makes it sensitive, removal), and the note on where sensitive values go.
Column {
    id: root
    property ProvidersPage page
    readonly property var p: page ? page.page : ({})

    Item {
        width: root.width
        height: 24
        Text {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            text: "Environment"
            color: ActivePalette.text_secondary
            font.pixelSize: 13
            font.weight: Font.Medium
        }
    }
    ProviderRowView {
        width: root.width
        divided: false
        label: "Variables"
        description: "API keys, base URLs, and other per-instance CLI settings."
        MetalButton {
            objectName: "add-env"
            icon: "icons/plus.svg"
            label: "Add variable"
            onClicked: root.page.addEnvVar()
        }
    }
    Repeater {
        model: root.page ? root.page.envRows : null
        delegate: Item {
            id: envRow
            required property int index
            required property string keyText
            required property string valueText
            required property string placeholder
            required property bool sensitive
            required property int seed
            width: root.width
            height: 38
            RowLayout {
                x: 16
                width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                ProviderInput {
                    objectName: "env-key:" + envRow.index
                    Layout.preferredWidth: 180
                    seed: envRow.keyText
                    seedGeneration: envRow.seed
                    placeholder: "VARIABLE_NAME"
                    accessibleName: "Variable " + (envRow.index + 1) + " name"
                    onEdited: (text) => root.page.editEnvKey(envRow.index, text)
                    onCommitted: root.page.commit()
                }
                Text { text: "="; color: ActivePalette.text_muted; font.pixelSize: 13 }
                ProviderInput {
                    objectName: "env-value:" + envRow.index
                    Layout.fillWidth: true
                    seed: envRow.valueText
                    seedGeneration: envRow.seed
                    placeholder: envRow.placeholder
                    accessibleName: "Variable " + (envRow.index + 1) + " value"
                    masked: envRow.sensitive
                    onEdited: (text) => root.page.editEnvValue(envRow.index, text)
                    onCommitted: root.page.commit()
                }
                MetalButton {
                    objectName: "env-sensitive:" + envRow.index
                    size: Metal.Compact
                    style: Metal.Ghost
                    icon: envRow.sensitive ? "icons/lock.svg" : "icons/lock-open.svg"
                    tooltip: envRow.sensitive ? "Sensitive, stored separately" : "Plain text"
                    onClicked: root.page.toggleEnvSensitive(envRow.index)
                }
                MetalButton {
                    objectName: "remove-env:" + envRow.index
                    size: Metal.Compact
                    style: Metal.Ghost
                    icon: "icons/trash.svg"
                    tooltip: "Remove"
                    onClicked: root.page.removeEnvVar(envRow.index)
                }
            }
        }
    }
    Text {
        objectName: "env-message"
        visible: (root.p.envMessage || "").length > 0
        x: 16
        topPadding: 6
        text: root.p.envMessage || ""
        color: ActivePalette.danger_text
        font.pixelSize: 12
    }
    SectionNote {
        width: root.width
        topPadding: 8
        text: "Sensitive values are stored separately and never returned to the app."
    }
}
