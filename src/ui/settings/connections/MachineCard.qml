import QtQuick
import Quorline.Metal
import Quorline.Settings
import Quorline.Connections

// The card "This machine": whether this device lets others in, and while it does its status,
// port, key, pairing code and the devices connected now. Everything shown comes from `model`.
ConnectionsCard {
    id: root
    property ConnectionsPage model
    objectName: "connections-machine-card"
    title: "This machine"
    icon: "icons/laptop.svg"
    description: "Connections aren't encrypted. Allow them on networks you trust, or over a VPN such as Tailscale or WireGuard."

    Connections {
        target: root.model
        function onPortSeeded() { portInput.field.text = root.model.portText }
    }

    ConnectionRow {
        first: true
        label: "Allow remote connections"
        description: "Other devices running Quorline Rido can open this device's projects and threads and work in them, with this device's agents and files."
        Toggle {
            objectName: "remote-server"
            Accessible.role: Accessible.CheckBox
            Accessible.name: "Allow remote connections"
            Accessible.checkable: true
            Accessible.checked: checked
            checked: root.model.servingAllowed
            onToggleRequested: root.model.toggleServer()
        }
    }
    ConnectionRow {
        visible: root.model.servingAllowed
        label: "Status"
        description: root.model.statusText
        StatusLed {
            objectName: "remote-server-led"
            anchors.verticalCenter: parent.verticalCenter
            led: root.model.statusLed
            pulse: root.model.statusPulse
        }
    }
    ConnectionRow {
        visible: root.model.servingAllowed
        label: "Port"
        description: "The port other devices connect to. Your firewall must let it in."
        SettingsInput {
            id: portInput
            objectName: "remote-port"
            accessibleName: "Port"
            width: 110
            seeded: root.model.portText
            placeholder: root.model.portPlaceholder
            onCommitted: (text) => root.model.commitPort(text)
        }
    }
    ConnectionRow {
        visible: root.model.servingAllowed
        label: "Key"
        description: "Other devices need it to connect. A new key disconnects everyone using the old one."
        Text {
            objectName: "remote-key-text"
            anchors.verticalCenter: parent.verticalCenter
            text: root.model.keyText
            font.family: "Geist Mono"
            font.pointSize: 11.5 * 0.75  // 11.5 px
            color: ActivePalette.text_secondary
        }
        MetalButton {
            objectName: "show-key"
            size: Metal.Small
            style: Metal.Ghost
            icon: root.model.keyShown ? "icons/eye-off.svg" : "icons/eye.svg"
            tooltip: root.model.keyShown ? "Hide" : "Show"
            onClicked: root.model.toggleKeyShown()
        }
        MetalButton {
            objectName: "copy-key"
            size: Metal.Small
            style: Metal.Ghost
            icon: "icons/copy.svg"
            tooltip: "Copy key"
            onClicked: root.model.copyKey()
        }
        MetalButton {
            objectName: "new-key"
            size: Metal.Small
            style: Metal.Ghost
            icon: "icons/rotate-ccw.svg"
            tooltip: "Make a new key"
            onClicked: root.model.makeNewKey()
        }
    }
    ConnectionRow {
        visible: root.model.servingAllowed && root.model.hasPairingCode
        label: "Pairing code"
        description: "Paste it into Settings → Connections on the other device: the address and key in one."
        MetalButton {
            objectName: "copy-pairing"
            icon: "icons/copy.svg"
            label: "Copy pairing code"
            onClicked: root.model.copyPairingCode()
        }
    }
    Repeater {
        model: root.model.servingAllowed ? root.model.clients : []
        ConnectionRow {
            id: client
            required property var modelData
            label: "Connected device"
            description: client.modelData.description
            MetalButton {
                objectName: "disconnect-peer:" + client.modelData.id
                label: "Disconnect"
                size: Metal.Compact
                onClicked: root.model.disconnectClient(client.modelData.id)
            }
        }
    }
    ConnectionRow {
        objectName: "connected-devices-none"
        visible: root.model.servingAllowed && root.model.clients.length === 0
        label: "Connected devices"
        description: "None right now."
    }
}
