import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.DeviceView

// The tools drawer: a header and the scrolling body of sections. The drawer model holds the
// inputs, decides what is enabled and sends the actions.
Rectangle {
    id: root
    property DeviceView view
    readonly property DeviceDrawer drawer: view ? view.drawer : null
    readonly property bool ios: view && view.platform === "ios"

    objectName: "device-tools"
    implicitWidth: 288
    width: 288
    color: ActivePalette.panel_top

    component SectionTitle: Text {
        font.pointSize: 11.5 * 0.75
        font.weight: Font.Medium
        color: ActivePalette.text_muted
    }
    component RowLabel: Text {
        font.pointSize: 11.5 * 0.75
        color: ActivePalette.text_secondary
        Layout.fillWidth: true
        elide: Text.ElideRight
    }
    component ToolInput: TextField {
        Layout.fillWidth: true
        Layout.preferredHeight: 26
        leftPadding: 8
        rightPadding: 8
        font.pointSize: 11.5 * 0.75
        selectByMouse: true
    }
    component Section: ColumnLayout {
        id: section
        default property alias rows: body.data
        property string title
        Layout.fillWidth: true
        spacing: 8
        Layout.margins: 0
        Item { Layout.preferredHeight: 2 }
        SectionTitle { text: section.title; Layout.leftMargin: 12 }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            spacing: 8
        }
        Item { Layout.preferredHeight: 2 }
        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: ActivePalette.divider }
    }

    Rectangle { width: 1; height: parent.height; color: ActivePalette.divider }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 1
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 36
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            spacing: 8
            Text {
                text: "Tools"
                font.pixelSize: 13
                font.weight: Font.Medium
                color: ActivePalette.text_primary
            }
            StatusLed {
                objectName: "device-tools-pending"
                visible: root.view && root.view.actionBusy
                led: Metal.Amber
                pulse: true
            }
            Item { Layout.fillWidth: true }
            MetalButton {
                objectName: "device-tools-close"
                size: Metal.Small; style: Metal.Ghost
                icon: "x"; tooltip: "Close tools"
                onClicked: root.view.closeTools()
            }
        }
        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: ActivePalette.divider }

        Flickable {
            objectName: "device-tools-body"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: sections.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: sections
                width: parent.width
                spacing: 0

                Rectangle {
                    objectName: "device-tools-error"
                    visible: root.view && root.view.actionError.length > 0
                    Layout.fillWidth: true
                    implicitHeight: errorText.implicitHeight + 16
                    color: Qt.rgba(ActivePalette.danger_text.r, ActivePalette.danger_text.g, ActivePalette.danger_text.b, 0.1)
                    Text {
                        id: errorText
                        x: 12; y: 8
                        width: parent.width - 24
                        wrapMode: Text.Wrap
                        font.pointSize: 11.5 * 0.75
                        color: ActivePalette.danger_text
                        text: root.view ? root.view.actionError : ""
                    }
                }
                RowLayout {
                    visible: root.view && root.view.actionError.length === 0 && !root.view.hasDetail
                    Layout.fillWidth: true
                    Layout.margins: 10
                    Layout.leftMargin: 12
                    spacing: 8
                    StatusLed { objectName: "device-reading"; led: Metal.Amber; pulse: true }
                    Text { text: "Reading device settings…"; font.pointSize: 11.5 * 0.75; color: ActivePalette.text_secondary }
                }

                Section {
                    title: "Host diagnostics"
                    visible: root.drawer && root.drawer.diagnostics.length > 0
                    Text {
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        font.pointSize: 11.5 * 0.75
                        lineHeight: 16
                        lineHeightMode: Text.FixedHeight
                        color: ActivePalette.text_muted
                        text: root.drawer ? root.drawer.diagnostics : ""
                    }
                }

                Section {
                    title: "App"
                    RowLayout {
                        RowLabel { text: "Foreground" }
                        Text {
                            font.family: "Geist Mono"
                            font.pointSize: 11.5 * 0.75
                            color: ActivePalette.text_primary
                            text: root.drawer && root.drawer.foreground.length > 0 ? root.drawer.foreground : "—"
                        }
                    }
                    RowLayout {
                        visible: root.drawer && root.drawer.foreground.length > 0
                        spacing: 6
                        MetalButton { objectName: "device-terminate"; size: Metal.Small; label: "Terminate"; disabled: root.drawer.disabled; onClicked: root.drawer.terminate() }
                        MetalButton { objectName: "device-relaunch"; size: Metal.Small; label: "Relaunch"; disabled: root.drawer.disabled; onClicked: root.drawer.relaunch() }
                    }
                    RowLayout {
                        spacing: 6
                        ToolInput {
                            objectName: "device-url-input"
                            placeholderText: "https://… or myapp://"
                            text: root.drawer ? root.drawer.urlText : ""
                            onTextEdited: root.drawer.urlText = text
                        }
                        MetalButton { objectName: "device-open-url"; size: Metal.Small; label: "Open"; disabled: !root.drawer || !root.drawer.openUrlEnabled; onClicked: root.drawer.openUrl() }
                    }
                    RowLayout {
                        spacing: 6
                        ToolInput {
                            objectName: "device-launch-input"
                            placeholderText: root.drawer ? root.drawer.launchPlaceholder : ""
                            text: root.drawer ? root.drawer.launchText : ""
                            onTextEdited: root.drawer.launchText = text
                        }
                        MetalButton { objectName: "device-launch"; size: Metal.Small; label: "Launch"; disabled: !root.drawer || !root.drawer.launchEnabled; onClicked: root.drawer.launchApp() }
                    }
                }

                Section {
                    title: root.ios ? "Simulator" : "Emulator"
                    RowLayout {
                        RowLabel { text: "Appearance" }
                        SegmentedControl {
                            objectName: "device-appearance-segment"
                            opacity: root.drawer && root.drawer.disabled ? 0.5 : 1
                            enabled: root.drawer && !root.drawer.disabled
                            choices: [{ value: 0, label: "Light" }, { value: 1, label: "Dark" }]
                            current: root.drawer && root.drawer.appearance >= 0 ? root.drawer.appearance : undefined
                            onActivated: (value) => root.drawer.setAppearance(value === 1)
                        }
                    }
                    RowLayout {
                        RowLabel { text: "Text size" }
                        ChoiceDropdown {
                            objectName: "device-text-size-select"
                            disabled: !root.drawer || root.drawer.disabled
                            choices: [{ value: 0, label: "Small" }, { value: 1, label: "Default" },
                                      { value: 2, label: "Large" }, { value: 3, label: "Extra large" }]
                            current: root.drawer && root.drawer.textSize >= 0 ? root.drawer.textSize : undefined
                            triggerLabel: root.drawer ? root.drawer.textSizeLabel : ""
                            onActivated: (value) => root.drawer.setTextSize(value)
                        }
                    }
                    RowLayout {
                        visible: !root.ios
                        RowLabel { text: "Orientation" }
                        ChoiceDropdown {
                            objectName: "device-orientation"
                            disabled: !root.drawer || root.drawer.disabled
                            choices: [{ value: 0, label: "Portrait" }, { value: 1, label: "Landscape left" },
                                      { value: 2, label: "Upside down" }, { value: 3, label: "Landscape right" }]
                            triggerLabel: "Rotate to…"
                            onActivated: (value) => root.drawer.setOrientation(value)
                        }
                    }
                    RowLayout {
                        visible: root.ios
                        RowLabel { text: "Liquid Glass" }
                        SegmentedControl {
                            objectName: "device-liquid-glass"
                            opacity: root.drawer && root.drawer.liquidGlassEnabled ? 1 : 0.5
                            enabled: root.drawer && root.drawer.liquidGlassEnabled
                            choices: [{ value: 0, label: "Clear" }, { value: 1, label: "Tinted" }]
                            current: root.drawer && root.drawer.liquidGlass >= 0 ? root.drawer.liquidGlass : undefined
                            onActivated: (value) => root.drawer.setLiquidGlass(value === 1)
                        }
                    }
                    RowLayout {
                        visible: root.ios
                        RowLabel { text: "Color filter" }
                        ChoiceDropdown {
                            objectName: "device-color-filter"
                            disabled: !root.drawer || root.drawer.disabled
                            choices: [{ value: 0, label: "None" }, { value: 1, label: "Grayscale" },
                                      { value: 2, label: "Red / green (protanopia)" },
                                      { value: 3, label: "Green / red (deuteranopia)" },
                                      { value: 4, label: "Blue / yellow (tritanopia)" }]
                            current: root.drawer && root.drawer.colorFilter >= 0 ? root.drawer.colorFilter : undefined
                            triggerLabel: root.drawer ? root.drawer.colorFilterLabel : ""
                            onActivated: (value) => root.drawer.setColorFilter(value)
                        }
                    }
                    Repeater {
                        model: root.view ? root.view.toggleRows : null
                        delegate: RowLayout {
                            id: switchRow
                            required property string label
                            required property int kind
                            required property bool on
                            required property bool rowEnabled
                            RowLabel { text: switchRow.label }
                            Toggle {
                                objectName: "device-toggle-" + switchRow.kind
                                label: switchRow.label
                                checked: switchRow.on
                                opacity: switchRow.rowEnabled ? 1 : 0.5
                                enabled: switchRow.rowEnabled
                                onToggleRequested: root.drawer.toggle(switchRow.kind)
                            }
                        }
                    }
                }

                Section {
                    title: "Accessibility"
                    RowLayout {
                        RowLabel { text: "Overlay element frames" }
                        Toggle {
                            objectName: "device-ax-overlay"
                            label: "Overlay element frames"
                            checked: root.view && root.view.axOverlay
                            opacity: root.drawer && root.drawer.axOverlayEnabled ? 1 : 0.5
                            enabled: root.drawer && root.drawer.axOverlayEnabled
                            onToggleRequested: root.view.toggleAxOverlay()
                        }
                    }
                }

                Section {
                    title: "Location"
                    RowLayout {
                        spacing: 6
                        ToolInput {
                            objectName: "device-latitude"
                            placeholderText: "Latitude"
                            text: root.drawer ? root.drawer.latitudeText : ""
                            onTextEdited: root.drawer.latitudeText = text
                        }
                        ToolInput {
                            objectName: "device-longitude"
                            placeholderText: "Longitude"
                            text: root.drawer ? root.drawer.longitudeText : ""
                            onTextEdited: root.drawer.longitudeText = text
                        }
                    }
                    RowLayout {
                        spacing: 6
                        ChoiceDropdown {
                            objectName: "device-location-preset"
                            disabled: !root.drawer || root.drawer.disabled
                            choices: root.drawer ? root.drawer.presetChoices : []
                            triggerLabel: "Preset…"
                            onActivated: (value) => root.drawer.choosePreset(value)
                        }
                        MetalButton { objectName: "device-location-set"; size: Metal.Small; label: "Set"; disabled: !root.drawer || !root.drawer.locationSetEnabled; onClicked: root.drawer.setLocation() }
                        MetalButton { objectName: "device-location-clear"; visible: root.ios; size: Metal.Small; label: "Clear"; disabled: !root.drawer || root.drawer.disabled; onClicked: root.drawer.clearLocation() }
                    }
                }

                Section {
                    title: "Permissions"
                    ToolInput {
                        objectName: "device-app-id"
                        placeholderText: "App ID"
                        text: root.drawer ? root.drawer.appIdText : ""
                        onTextEdited: root.drawer.appIdText = text
                    }
                    RowLayout {
                        spacing: 6
                        ChoiceDropdown {
                            objectName: "device-permission"
                            disabled: !root.drawer || root.drawer.disabled
                            choices: root.drawer ? root.drawer.permissionChoices : []
                            current: root.drawer ? root.drawer.permissionIndex : undefined
                            triggerLabel: root.drawer ? root.drawer.permissionLabel : ""
                            onActivated: (value) => root.drawer.choosePermission(value)
                        }
                        MetalButton { objectName: "device-permission-grant"; size: Metal.Small; label: "Grant"; disabled: !root.drawer || !root.drawer.permissionEnabled; onClicked: root.drawer.decidePermission("grant") }
                        MetalButton { objectName: "device-permission-revoke"; size: Metal.Small; label: "Revoke"; disabled: !root.drawer || !root.drawer.permissionEnabled; onClicked: root.drawer.decidePermission("revoke") }
                        MetalButton { objectName: "device-permission-reset"; visible: root.ios; size: Metal.Small; label: "Reset"; disabled: !root.drawer || !root.drawer.permissionEnabled; onClicked: root.drawer.decidePermission("reset") }
                    }
                }

                Section {
                    title: "Push notification"
                    visible: root.ios
                    RowLayout {
                        spacing: 6
                        ToolInput {
                            objectName: "device-alert-input"
                            placeholderText: "Alert text"
                            text: root.drawer ? root.drawer.alertText : ""
                            onTextEdited: root.drawer.alertText = text
                        }
                        MetalButton { objectName: "device-push"; size: Metal.Small; label: "Send"; disabled: !root.drawer || !root.drawer.pushEnabled; onClicked: root.drawer.sendPush() }
                    }
                    Text {
                        visible: root.drawer && root.drawer.foreground.length === 0
                        text: "Open an app first."
                        font.pointSize: 11.5 * 0.75
                        lineHeight: 16
                        lineHeightMode: Text.FixedHeight
                        color: ActivePalette.text_muted
                    }
                }
            }
        }
    }
}
