import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.DeviceView

// One device's view: the error banner and the screen column (the screen, its notices and the
// toolbar), and the tools drawer beside it from 700 px of the view's width, over it below that.
// Everything shown is decided by the view model.
Rectangle {
    id: root
    property DeviceView view
    readonly property bool drawerShown: view && view.toolsOpen && !view.compact

    objectName: "device-view"
    color: ActivePalette.panel_top
    onWidthChanged: if (view) view.viewWidth = width
    onViewChanged: if (view) view.viewWidth = width

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 0
            spacing: 0

            Rectangle {
                objectName: "device-error-banner"
                visible: root.view && !root.view.toolsOpen && !root.view.compact && root.view.actionError.length > 0
                Layout.fillWidth: true
                implicitHeight: bannerText.implicitHeight + 12
                color: "transparent"
                Text {
                    id: bannerText
                    x: 12; y: 6
                    width: parent.width - 24
                    wrapMode: Text.Wrap
                    font.pointSize: 11.5 * 0.75
                    color: ActivePalette.danger_text
                    text: root.view ? root.view.actionError : ""
                }
            }

            DeviceScreenArea {
                view: root.view
                surround: root.color
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 0
            }
        }

        Loader {
            active: root.drawerShown && root.view.drawerBeside
            visible: active
            Layout.preferredWidth: 288
            Layout.fillHeight: true
            sourceComponent: DeviceToolsDrawer { view: root.view }
        }
    }

    Loader {
        objectName: "device-tools-layer"
        active: root.drawerShown && !root.view.drawerBeside
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: 288
        sourceComponent: DeviceToolsDrawer { view: root.view }
    }

    // The save prompt: the suggested path, editable; Save or Cancel.
    Popup {
        id: savePrompt
        objectName: "device-save-dialog"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        modal: true
        closePolicy: Popup.CloseOnEscape
        property bool answered: false
        onOpened: answered = false
        onClosed: if (!answered && root.view) root.view.finishScreenshot("")
        background: PopoverSurface {}
        contentItem: ColumnLayout {
            spacing: 8
            Text {
                text: "Save screenshot"
                font.pixelSize: 13
                font.weight: Font.Medium
                color: ActivePalette.text_primary
            }
            TextField {
                id: savePath
                objectName: "device-save-path"
                Layout.fillWidth: true
                selectByMouse: true
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                MetalButton {
                    objectName: "device-save-cancel"
                    label: "Cancel"
                    onClicked: savePrompt.close()
                }
                MetalButton {
                    objectName: "device-save-confirm"
                    label: "Save"
                    style: Metal.Primary
                    disabled: savePath.text.trim().length === 0
                    onClicked: {
                        savePrompt.answered = true
                        savePrompt.close()
                        root.view.finishScreenshot(savePath.text.trim())
                    }
                }
            }
        }
    }

    Connections {
        target: root.view
        function onScreenshotRequested(folder, name) {
            savePath.text = folder.length > 0 ? folder + "/" + name : name
            savePrompt.open()
        }
    }
}
