import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Device

// The device setup's content: the intro, the step pills, the card of the step, the failure text
// and the footer. What each shows and allows is the setup's.
ColumnLayout {
    id: root
    property DeviceSetup model
    spacing: 16

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 14

        Text {
            Layout.fillWidth: true
            text: "Review what runs on this machine before using simulators and emulators."
            wrapMode: Text.Wrap
            font.pointSize: 12.5 * 0.75
            lineHeight: 18; lineHeightMode: Text.FixedHeight
            color: ActivePalette.text_muted
        }

        RowLayout {
            spacing: 6
            Repeater {
                model: root.model ? root.model.stepTitles : []
                delegate: ShadowBox {
                    id: pill
                    required property string modelData
                    required property int index
                    readonly property bool current: !!root.model && root.model.step === index
                    readonly property bool clickable: !!root.model && root.model.pillsClickable[index] === true
                    objectName: "device-setup-step-" + index
                    implicitWidth: pillRow.implicitWidth + 20
                    implicitHeight: 26
                    radius: 13
                    gradientFrom: current ? ActivePalette.raised_top : "transparent"
                    gradientTo: current ? ActivePalette.raised_bottom : "transparent"
                    shadows: current ? ActivePalette.small_raised_shadow : []
                    RowLayout {
                        id: pillRow
                        anchors.centerIn: parent
                        spacing: 6
                        Keycap { label: String(pill.index + 1) }
                        Text {
                            text: pill.modelData
                            font.pixelSize: 12
                            color: pill.current ? ActivePalette.text_primary : ActivePalette.text_muted
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: pill.clickable
                        cursorShape: pill.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor
                        onClicked: root.model.pickStep(pill.index)
                    }
                }
            }
        }

        RowLayout {
            visible: !!root.model && root.model.step === 0
            Layout.fillWidth: true
            spacing: 16
            Toggle {
                objectName: "device-setup-hub"
                label: "Enable the device hub"
                Layout.alignment: Qt.AlignTop
                checked: !!root.model && root.model.hubOn
                onToggleRequested: root.model.toggleHub()
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                spacing: 10
                Text {
                    text: "Enable the device hub"
                    font.pointSize: 13.5 * 0.75; font.weight: Font.Medium
                    color: ActivePalette.text_primary
                }
                Text {
                    Layout.fillWidth: true
                    text: "Enable this machine to open simulators and emulators, and stream them into the Device panel."
                    wrapMode: Text.Wrap
                    font.pointSize: 12.5 * 0.75
                    lineHeight: 18; lineHeightMode: Text.FixedHeight
                    color: ActivePalette.text_muted
                }
                SetupStatusRow {
                    visible: !!root.model && root.model.hubStatusShown
                    rowId: "device-hub-status"
                    busy: !!root.model && root.model.hubStatusBusy
                    text: root.model ? root.model.hubStatusText : ""
                }
            }
        }

        ColumnLayout {
            objectName: "device-setup-simulators"
            visible: !!root.model && root.model.showSimulatorCard
            Layout.fillWidth: true
            spacing: 10
            Text {
                text: "Check simulator support"
                font.pointSize: 13.5 * 0.75; font.weight: Font.Medium
                color: ActivePalette.text_primary
            }
            PlatformCheckRow {
                objectName: "device-setup-ios"
                Layout.fillWidth: true
                platformName: "iOS"
                usable: !!root.model && root.model.iosUsable
                text: root.model ? root.model.iosText : ""
            }
            PlatformCheckRow {
                objectName: "device-setup-android"
                Layout.fillWidth: true
                platformName: "Android"
                usable: !!root.model && root.model.androidUsable
                text: root.model ? root.model.androidText : ""
            }
            Text {
                Layout.fillWidth: true
                text: "You can use either platform. Fixing a missing platform does not block the other one."
                wrapMode: Text.Wrap
                font.pointSize: 11.5 * 0.75
                lineHeight: 16; lineHeightMode: Text.FixedHeight
                color: ActivePalette.text_muted
            }
            RowLayout {
                MetalButton {
                    objectName: "device-setup-check"
                    label: root.model ? root.model.checkLabel : ""
                    disabled: !root.model || !root.model.checkEnabled
                    onClicked: root.model.check()
                }
            }
        }

        RowLayout {
            visible: !!root.model && root.model.step === 2
            Layout.fillWidth: true
            spacing: 16
            Toggle {
                objectName: "device-setup-agent"
                label: "Allow agent control"
                Layout.alignment: Qt.AlignTop
                checked: !!root.model && root.model.agentOn
                onToggleRequested: root.model.toggleAgent()
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                spacing: 10
                Text {
                    text: "Allow agent control"
                    font.pointSize: 13.5 * 0.75; font.weight: Font.Medium
                    color: ActivePalette.text_primary
                }
                Text {
                    Layout.fillWidth: true
                    text: "Allow new agent sessions to start and control devices, with required tools set up automatically."
                    wrapMode: Text.Wrap
                    font.pointSize: 12.5 * 0.75
                    lineHeight: 18; lineHeightMode: Text.FixedHeight
                    color: ActivePalette.text_muted
                }
                SetupStatusRow {
                    visible: !!root.model && root.model.agentStatusShown
                    rowId: "device-agent-status"
                    busy: !!root.model && root.model.agentStatusBusy
                    text: root.model ? root.model.agentStatusText : ""
                }
                Text {
                    Layout.fillWidth: true
                    text: "Leave this off to keep manual device controls without giving agents access."
                    wrapMode: Text.Wrap
                    font.pointSize: 11.5 * 0.75
                    lineHeight: 16; lineHeightMode: Text.FixedHeight
                    color: ActivePalette.text_muted
                }
            }
        }

        Text {
            objectName: "device-setup-failure"
            visible: !!root.model && root.model.failureText.length > 0
            Layout.fillWidth: true
            text: root.model ? root.model.failureText : ""
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            wrapMode: Text.Wrap
            font.pointSize: 11.5 * 0.75
            lineHeight: 16; lineHeightMode: Text.FixedHeight
            color: ActivePalette.danger_text
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 6
        spacing: 8
        Item { Layout.fillWidth: true }
        MetalButton {
            objectName: "device-setup-cancel"
            visible: !!root.model && root.model.step === 0
            label: "Cancel"
            onClicked: root.model.cancel()
        }
        MetalButton {
            objectName: "device-setup-back"
            visible: !!root.model && root.model.step > 0
            label: "Back"
            disabled: !root.model || !root.model.backEnabled
            onClicked: root.model.back()
        }
        MetalButton {
            objectName: "device-setup-continue"
            visible: !!root.model && root.model.step < 2
            label: "Continue"
            style: Metal.Primary
            disabled: !root.model || !root.model.continueEnabled
            onClicked: root.model.next()
        }
        MetalButton {
            objectName: "device-setup-done"
            visible: !!root.model && root.model.step === 2
            label: root.model ? root.model.doneLabel : "Done"
            style: Metal.Primary
            disabled: !root.model || !root.model.continueEnabled
            onClicked: root.model.done()
        }
    }
}
