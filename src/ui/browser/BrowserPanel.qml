import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Quorline.Assets
import Quorline.Metal
import Quorline.Toolkit
import Quorline.Browser

// A thread's browser beside the chat: the toolbar (back, forward, reload, the address field, the
// agent's light, close), the error line, and the page, or what the panel's state shows in its
// place. Its left edge drags the width every thread's panel shares. The panel decides everything.
FocusScope {
    id: root
    property BrowserPanelModel model
    readonly property string notice: model ? model.notice : ""

    width: model ? model.panelWidth : 420
    implicitWidth: width

    // Opened, the address field takes the keys.
    onVisibleChanged: if (visible) address.forceActiveFocus()
    Component.onCompleted: if (visible) address.forceActiveFocus()

    MouseArea {
        objectName: "browser-resize"
        x: -6
        width: 8
        height: parent.height
        z: 2
        cursorShape: Qt.SplitHCursor
        onPositionChanged: (mouse) => {
            if (!pressed || !root.model) return
            root.model.dragResize(mapToItem(null, mouse.x, 0).x, root.mapToItem(null, root.width, 0).x)
        }
    }

    ShadowBox {
        id: card
        objectName: "browser-card"
        x: 0; y: 12
        width: parent.width - 12
        height: parent.height - 24
        radius: 18
        gradientFrom: ActivePalette.raised_top
        gradientTo: ActivePalette.raised_bottom
        shadows: ActivePalette.panel_shadow

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                objectName: "browser-toolbar"
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                spacing: 4

                MetalButton {
                    objectName: "browser-back"
                    icon: "arrow-left"; tooltip: "Back"
                    size: Metal.Compact; style: Metal.Ghost
                    disabled: !root.model || !root.model.navigationEnabled
                    onClicked: root.model.back()
                }
                MetalButton {
                    objectName: "browser-forward"
                    icon: "arrow-right"; tooltip: "Forward"
                    size: Metal.Compact; style: Metal.Ghost
                    disabled: !root.model || !root.model.navigationEnabled
                    onClicked: root.model.forward()
                }
                MetalButton {
                    objectName: "browser-reload"
                    icon: "rotate-cw"; tooltip: "Reload"
                    size: Metal.Compact; style: Metal.Ghost
                    disabled: !root.model || !root.model.navigationEnabled
                    onClicked: root.model.reload()
                }
                ShadowBox {
                    objectName: "browser-address-well"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    Layout.preferredHeight: 30
                    Layout.leftMargin: 4
                    radius: 12
                    gradientFrom: ActivePalette.well_top
                    gradientTo: ActivePalette.well_bottom
                    shadows: ActivePalette.well_shadow
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 10
                        anchors.rightMargin: 8
                        spacing: 8
                        Icon { name: "globe"; size: 13; color: ActivePalette.text_muted }
                        TextField {
                            id: address
                            objectName: "browser-address"
                            Layout.fillWidth: true
                            Layout.minimumWidth: 0
                            cursorDelegate: Caret {}
                            background: null
                            padding: 0
                            font.pointSize: 12.5 * 0.75
                            color: ActivePalette.text_primary
                            placeholderText: "Type a URL"
                            Accessible.name: "Address"
                            placeholderTextColor: ActivePalette.text_muted
                            text: root.model ? root.model.address : ""
                            selectByMouse: true
                            onActiveFocusChanged: if (root.model) root.model.setAddressFocused(activeFocus)
                            onTextEdited: if (root.model) root.model.addressEdited()
                            onAccepted: if (root.model) root.model.submit_address(text)
                        }
                    }
                }
                RowLayout {
                    objectName: "browser-agent-light"
                    visible: !!root.model && root.model.agentLit
                    spacing: 5
                    StatusLed { objectName: "browser-agent"; led: Metal.Green }
                    MonoCaption { caption: "Agent" }
                }
                MetalButton {
                    objectName: "browser-close"
                    icon: "close"
                    tooltip: root.model ? root.model.closeTooltip : ""
                    size: Metal.Compact; style: Metal.Ghost
                    onClicked: root.model.close()
                }
            }

            Text {
                objectName: "browser-error"
                visible: text.length > 0
                Layout.fillWidth: true
                Layout.leftMargin: 14
                Layout.rightMargin: 14
                Layout.bottomMargin: 6
                text: root.model ? root.model.errorText : ""
                color: ActivePalette.danger_text
                font.pointSize: 11.5 * 0.75
                elide: Text.ElideRight
                maximumLineCount: 1
                clip: true
            }

            ShadowBox {
                objectName: "browser-viewport-area"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 0
                Layout.leftMargin: 6
                Layout.rightMargin: 6
                Layout.bottomMargin: 6
                radius: 12
                gradientFrom: ActivePalette.well_top
                gradientTo: ActivePalette.well_bottom
                shadows: ActivePalette.well_shadow
                clip: true

                BrowserViewport {
                    objectName: "browser-viewport"
                    anchors.fill: parent
                    panel: root.model
                    KeyContext.name: "BrowserViewport"
                    Accessible.role: Accessible.Pane
                    Accessible.name: "Page"
                }

                // Without a page: what the panel's state calls for.
                ColumnLayout {
                    objectName: "browser-notice"
                    visible: !!root.model && !root.model.hasFrame
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 48, 320)
                    spacing: 12

                    // Starting (and live before the first frame).
                    StatusLed {
                        objectName: "browser-starting"
                        visible: root.notice === "starting"
                        Layout.alignment: Qt.AlignHCenter
                        led: Metal.Amber
                    }
                    MonoCaption {
                        visible: root.notice === "starting"
                        Layout.alignment: Qt.AlignHCenter
                        caption: "Starting the browser"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: caption
                    }

                    // No page.
                    Icon {
                        visible: root.notice === "no-page"
                        Layout.alignment: Qt.AlignHCenter
                        name: "globe"; size: 22; color: ActivePalette.text_muted
                    }
                    MonoCaption {
                        objectName: "browser-no-page"
                        visible: root.notice === "no-page"
                        Layout.alignment: Qt.AlignHCenter
                        caption: "No page yet"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: caption
                    }
                    NoticeText {
                        visible: root.notice === "no-page"
                        text: "The agent opens pages here, or type a URL."
                    }

                    // The tool is missing.
                    MonoCaption {
                        objectName: "browser-missing"
                        visible: root.notice === "missing"
                        Layout.alignment: Qt.AlignHCenter
                        caption: "agent-browser not installed"
                        Accessible.role: Accessible.StaticText
                        Accessible.name: caption
                    }
                    NoticeText {
                        visible: root.notice === "missing"
                        text: "The browser panel runs on Vercel's agent-browser. Install it and its Chrome:"
                    }
                    ShadowBox {
                        objectName: "browser-install-command"
                        visible: root.notice === "missing"
                        Layout.fillWidth: true
                        Layout.preferredHeight: installRow.implicitHeight + 10
                        radius: 12
                        gradientFrom: ActivePalette.well_top
                        gradientTo: ActivePalette.well_bottom
                        shadows: ActivePalette.well_shadow
                        RowLayout {
                            id: installRow
                            anchors.fill: parent
                            anchors.leftMargin: 12
                            anchors.rightMargin: 4
                            spacing: 6
                            Text {
                                Layout.fillWidth: true
                                text: root.model ? root.model.installCommand : ""
                                font.family: "Geist Mono"
                                font.pointSize: 11.5 * 0.75
                                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                                color: ActivePalette.text_primary
                            }
                            MetalButton {
                                objectName: "copy-install"
                                icon: "copy"; tooltip: "Copy"
                                size: Metal.Compact; style: Metal.Ghost
                                onClicked: root.model.copyInstallCommand()
                            }
                        }
                    }
                    NoticeText {
                        visible: root.notice === "missing"
                        text: "Threads started afterwards can use it."
                    }
                    MetalButton {
                        objectName: "browser-retry"
                        visible: root.notice === "missing"
                        Layout.alignment: Qt.AlignHCenter
                        label: "Check again"
                        onClicked: root.model.restart()
                    }
                }
            }
        }
    }

    component NoticeText: Text {
        Layout.fillWidth: true
        Layout.maximumWidth: 320
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: 13
        lineHeight: 19
        lineHeightMode: Text.FixedHeight
        color: ActivePalette.text_secondary
    }
}
