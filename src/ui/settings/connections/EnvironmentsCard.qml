import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Settings
import Quorline.Connections

// The card "Environments": the saved remote environments with their status, switch and remove
// button, and the form that adds one. Everything shown comes from `model`.
ConnectionsCard {
    id: root
    property ConnectionsPage model
    objectName: "connections-environments-card"
    title: "Environments"

    Connections {
        target: root.model
        function onPairingFocusRequested() { Qt.callLater(() => pairingInput.field.forceActiveFocus()) }
    }

    header: MetalButton {
        objectName: "add-environment"
        icon: "icons/plus.svg"
        label: "Add environment"
        disabled: root.model.formOpen
        onClicked: root.model.openForm()
    }

    Item {
        objectName: "no-remote-environments"
        visible: root.model.environments.length === 0 && !root.model.formOpen
        width: parent.width
        height: visible ? 48 : 0
        Text {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            text: "No saved remote environments"
            font.pixelSize: 12
            color: ActivePalette.text_muted
        }
    }
    Repeater {
        model: root.model.environments
        ConnectionRow {
            id: environment
            required property var modelData
            required property int index
            first: environment.index === 0
            hasLight: true
            lightId: "remote-led-" + environment.modelData.id
            light: environment.modelData.led
            lightPulse: environment.modelData.pulse
            label: environment.modelData.label
            description: environment.modelData.description
            Toggle {
                objectName: "remote-enabled-" + environment.modelData.id
                anchors.verticalCenter: parent.verticalCenter
                Accessible.role: Accessible.CheckBox
                Accessible.name: environment.modelData.label
                Accessible.checkable: true
                Accessible.checked: checked
                checked: environment.modelData.enabled
                onToggleRequested: root.model.toggleEnvironment(environment.modelData.id)
            }
            MetalButton {
                objectName: "remove-remote-" + environment.modelData.id
                size: Metal.Small
                style: Metal.Ghost
                icon: "icons/trash.svg"
                tooltip: "Remove from this device"
                onClicked: root.model.removeEnvironment(environment.modelData.id)
            }
        }
    }
    Column {
        objectName: "environment-form"
        visible: root.model.formOpen
        x: 16
        width: parent.width - 32
        topPadding: root.model.environments.length > 0 ? 16 : 14
        bottomPadding: 16
        spacing: 10
        Divider { visible: root.model.environments.length > 0; width: parent.width }
        Text {
            text: "Remote link"
            font.pixelSize: 13
            font.weight: Font.Medium
            color: ActivePalette.text_primary
        }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            text: "On the other device, turn on Allow remote connections and copy its pairing code, or its address and key."
            font.pixelSize: 12
            color: ActivePalette.text_muted
        }
        SettingsInput {
            id: pairingInput
            objectName: "environment-pairing"
            accessibleName: "Pairing code"
            width: parent.width
            seeded: root.model.pairingText
            placeholder: root.model.pairingPlaceholder
            onEdited: (text) => root.model.pairingText = text
        }
        RowLayout {
            width: parent.width
            spacing: 10
            SettingsInput {
                objectName: "environment-name"
                accessibleName: "Name"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                seeded: root.model.nameText
                placeholder: root.model.namePlaceholder
                onEdited: (text) => root.model.nameText = text
            }
            SettingsInput {
                objectName: "environment-key"
                accessibleName: "Key"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                masked: true
                seeded: root.model.keyInputText
                placeholder: root.model.keyPlaceholder
                onEdited: (text) => root.model.keyInputText = text
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            MetalButton { objectName: "cancel-environment"; label: "Cancel"; onClicked: root.model.cancelForm() }
            MetalButton { objectName: "connect-remote"; label: "Connect"; style: Metal.Primary; onClicked: root.model.connectEnvironment() }
        }
    }
}
