import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Settings

// The add-provider wizard over a dimmed window: Provider (the kind), Identity (label, id,
// accent), Config (program, home folder, arguments). A press on the dimmed area closes it.
Popup {
    id: wizard
    property ProvidersPage page
    readonly property var w: page ? page.wizard : ({})
    readonly property int step: w.step || 0
    readonly property int seed: page ? page.seed : 0
    parent: T.Overlay.overlay
    visible: w.open === true
    closePolicy: Popup.NoAutoClose
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    // The dimmed window behind the dialog: a left press on it closes the wizard; the other buttons
    // do nothing, and reach nothing under it.
    background: Rectangle {
        objectName: "add-provider-backdrop"
        color: Qt.rgba(0, 0, 0, ActivePalette.dark ? 0.4 : 0.16)
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onPressed: (mouse) => { if (mouse.button === Qt.LeftButton) wizard.page.closeWizard() }
        }
    }

    component Step: Row {
        id: stepItem
        property int index
        property string title
        spacing: 6
        Rectangle {
            width: 18
            height: 18
            radius: 9
            color: stepItem.index <= wizard.step ? ActivePalette.primary_top : "transparent"
            border.width: stepItem.index <= wizard.step ? 0 : 1
            border.color: ActivePalette.divider
            Text {
                anchors.centerIn: parent
                text: String(stepItem.index + 1)
                color: stepItem.index <= wizard.step ? ActivePalette.primary_text : ActivePalette.text_muted
                font.pointSize: 10.5 * 0.75
                font.weight: Font.DemiBold
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: stepItem.title
            color: stepItem.index === wizard.step ? ActivePalette.text_primary : ActivePalette.text_muted
            font.pointSize: 12.5 * 0.75
        }
        Rectangle {
            visible: stepItem.index < 2
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 1
            color: ActivePalette.divider
        }
    }

    component FormField: Column {
        id: form
        property string label
        property string hint
        property string name
        spacing: 6
        width: parent ? parent.width : 0
        Text { text: form.label; color: ActivePalette.text_primary; font.pixelSize: 13; font.weight: Font.Medium }
        ProviderInput {
            objectName: "wizard-" + form.name
            accessibleName: form.label
            width: form.width
            seed: wizard.w[form.name + "Text"] || ""
            seedGeneration: wizard.seed
            placeholder: wizard.w[form.name + "Placeholder"] || ""
            onEdited: (text) => wizard.page.wizardEdit(form.name, text)
            field.onAccepted: wizard.page.wizardNext()
        }
        Text { text: form.hint; color: ActivePalette.text_muted; font.pixelSize: 12 }
    }

    contentItem: Item {
    Rectangle {
        objectName: "add-provider-dialog"
        anchors.centerIn: parent
        width: 520
        height: panel.implicitHeight + 40
        radius: 22
        gradient: Gradient {
            GradientStop { position: 0; color: ActivePalette.raised_top }
            GradientStop { position: 1; color: ActivePalette.raised_bottom }
        }
        border.color: ActivePalette.divider
        // Presses inside the dialog stay inside it.
        MouseArea { anchors.fill: parent }
    Column {
        id: panel
        x: 20
        y: 20
        width: 480
        spacing: 16
        Column {
            spacing: 4
            Text { text: "Add provider"; color: ActivePalette.text_primary; font.pixelSize: 16; font.weight: Font.DemiBold }
            Text { text: "Add an account or configure a provider on this machine."; color: ActivePalette.text_muted; font.pointSize: 12.5 * 0.75 }
        }
        Row {
            spacing: 6
            Step { index: 0; title: "Provider" }
            Step { index: 1; title: "Identity" }
            Step { index: 2; title: "Config" }
        }
        // Provider
        GridLayout {
            visible: wizard.step === 0
            width: 480
            columns: 2
            columnSpacing: 8
            rowSpacing: 8
            Repeater {
                model: [{kind: 0, id: "claude", name: "Claude", icon: "icons/asterisk.svg"},
                        {kind: 1, id: "pi", name: "Pi", icon: "icons/pi.svg"},
                        {kind: 2, id: "jcode", name: "jcode", icon: "icons/feather.svg"}]
                delegate: Rectangle {
                    id: wizardKind
                    required property var modelData
                    readonly property bool chosen: wizard.w.kind === modelData.kind
                    objectName: "wizard-kind-" + modelData.id
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: modelData.name
                    Accessible.checkable: true
                    Accessible.checked: chosen
                    Accessible.onPressAction: wizard.page.wizardKind(modelData.kind)
                    Layout.fillWidth: true
                    height: 56
                    radius: 14
                    color: chosen ? ActivePalette.raised_top : ActivePalette.surface_sunken
                    border.width: chosen ? 1 : 0
                    border.color: ActivePalette.divider
                    Row {
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        RadioDot { anchors.verticalCenter: parent.verticalCenter; checked: wizardKind.chosen }
                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            source: Metal.iconSource(wizardKind.modelData.icon, ActivePalette.text_primary)
                            sourceSize: Qt.size(18, 18)
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: wizardKind.modelData.name
                            color: ActivePalette.text_primary
                            font.pointSize: 13.5 * 0.75
                            font.weight: Font.Medium
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: wizard.page.wizardKind(modelData.kind)
                    }
                }
            }
        }
        // Identity
        Column {
            visible: wizard.step === 1
            width: 480
            spacing: 14
            FormField { label: "Label"; hint: "Shown in the provider list."; name: "label" }
            FormField { label: "Instance ID"; hint: "Letters, digits, '-', or '_'."; name: "id" }
            Column {
                spacing: 6
                Text { text: "Accent color"; color: ActivePalette.text_primary; font.pixelSize: 13; font.weight: Font.Medium }
                Row {
                    spacing: 8
                    Repeater {
                        model: wizard.w.accentChoices || []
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
                                onClicked: wizard.page.wizardAccent(index)
                            }
                        }
                    }
                }
                Text { text: "Optional marker shown in the picker."; color: ActivePalette.text_muted; font.pixelSize: 12 }
            }
            Rectangle {
                objectName: "wizard-error"
                visible: (wizard.w.error || "").length > 0
                width: 480
                height: errorText.implicitHeight + 16
                radius: 12
                color: Qt.rgba(ActivePalette.danger_text.r, ActivePalette.danger_text.g, ActivePalette.danger_text.b, 0.08)
                Text {
                    id: errorText
                    objectName: "wizard-error-text"
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: wizard.w.error || ""
                    color: ActivePalette.danger_text
                    font.pointSize: 12.5 * 0.75
                }
            }
        }
        // Config
        Column {
            visible: wizard.step === 2
            width: 480
            spacing: 14
            FormField { label: "Binary path"; hint: "Leave empty to look it up on PATH."; name: "binary" }
            FormField { label: wizard.w.homeLabel || ""; hint: "Leave empty for the default."; name: "home" }
            FormField { label: "Launch arguments"; hint: "Additional CLI arguments passed on session start."; name: "args" }
        }
        RowLayout {
            width: 480
            spacing: 8
            Item { Layout.fillWidth: true }
            MetalButton {
                objectName: "wizard-back"
                label: wizard.step === 0 ? "Cancel" : "Back"
                onClicked: wizard.page.wizardBack()
            }
            MetalButton {
                objectName: "wizard-next"
                style: Metal.Primary
                label: wizard.step === 2 ? "Add instance" : "Next"
                onClicked: wizard.page.wizardNext()
            }
        }
    }
}
    }
    }
