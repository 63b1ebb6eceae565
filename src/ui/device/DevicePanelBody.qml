import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Device

// The well's content for the active tab, as the panel decides: its device view, the floating
// placeholder, the setup prompt, a progress view, or the device lists.
Item {
    id: root
    property DevicePanel panel
    readonly property string kind: panel ? panel.bodyKind : ""

    Loader {
        id: viewHost
        objectName: "device-view-host"
        anchors.fill: parent
        active: root.kind === "view" && !!root.panel.activeView
        source: active ? root.panel.activeView.component : ""
    }
    Binding {
        target: viewHost.item
        property: "view"
        value: root.panel && root.panel.activeView ? root.panel.activeView.content : null
        when: viewHost.item !== null
    }

    ColumnLayout {
        objectName: "device-floating-placeholder"
        visible: root.kind === "floating"
        anchors.centerIn: parent
        spacing: 10
        Image {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 22; Layout.preferredHeight: 22
            source: Metal.iconSource("picture-in-picture-2", ActivePalette.text_muted)
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: "This device floats over the chat."
            font.pointSize: 12.5 * 0.75
            color: ActivePalette.text_muted
        }
        MetalButton {
            objectName: "device-dock-here"
            Layout.alignment: Qt.AlignHCenter
            label: "Open in right panel"
            onClicked: root.panel.dock_here()
        }
    }

    Column {
        id: prompt
        objectName: "device-setup-prompt"
        visible: root.kind === "setup"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 320)
        spacing: 12
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 24; height: 24
            source: Metal.iconSource("smartphone", ActivePalette.text_muted)
        }
        Text {
            width: prompt.width
            horizontalAlignment: Text.AlignHCenter
            text: "Set up devices"
            font.pointSize: 14 * 0.75; font.weight: Font.Medium
            color: ActivePalette.text_primary
        }
        Text {
            width: prompt.width
            text: "Review what runs on this machine before using simulators and emulators."
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pointSize: 12.5 * 0.75
            lineHeight: 18; lineHeightMode: Text.FixedHeight
            color: ActivePalette.text_muted
        }
        MetalButton {
            objectName: "device-open-setup"
            anchors.horizontalCenter: parent.horizontalCenter
            label: "Set up devices"
            onClicked: root.panel.openSetup()
        }
    }

    LoadingView {
        visible: root.kind === "loading"
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        headline: root.panel ? root.panel.loadingHeadline : ""
        detail: root.panel ? root.panel.loadingDetail : ""
        status: root.panel ? root.panel.loadingStatus : ""
    }

    Flickable {
        id: list
        objectName: "device-list"
        visible: root.kind === "list"
        anchors.fill: parent
        contentHeight: Math.max(column.implicitHeight + 56, height)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: Math.max(20, (list.width - width) / 2)
            y: root.panel && root.panel.listEmpty ? Math.max(28, (list.height - implicitHeight) / 2) : 28
            width: Math.min(560, list.width - 40)
            spacing: 22

            ColumnLayout {
                visible: !!root.panel && root.panel.listEmpty
                Layout.fillWidth: true
                spacing: 12
                Image {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 22; Layout.preferredHeight: 22
                    source: Metal.iconSource("smartphone", ActivePalette.text_muted)
                }
                Text {
                    objectName: "device-list-message"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: 340
                    text: root.panel ? root.panel.listMessage : ""
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: 13
                    lineHeight: 19; lineHeightMode: Text.FixedHeight
                    color: ActivePalette.text_muted
                }
                MetalButton {
                    objectName: "device-retry"
                    visible: !!root.panel && root.panel.showRetry
                    Layout.alignment: Qt.AlignHCenter
                    label: "Retry"
                    onClicked: root.panel.retry()
                }
            }

            Column {
                Layout.fillWidth: true
                spacing: 0
                Repeater {
                    model: root.panel ? root.panel.rows : null
                    delegate: DeviceRow {
                        width: column.width
                        panel: root.panel
                    }
                }
            }

            Text {
                objectName: "device-android-hint"
                visible: !!root.panel && root.panel.showAndroidHint
                Layout.maximumWidth: 340
                Layout.alignment: !!root.panel && root.panel.listEmpty ? Qt.AlignHCenter : Qt.AlignLeft
                text: "No Android virtual devices found. Create one in Android Studio's Device Manager, then refresh."
                wrapMode: Text.Wrap
                font.pointSize: 11.5 * 0.75
                lineHeight: 16; lineHeightMode: Text.FixedHeight
                color: ActivePalette.text_muted
            }

            MetalButton {
                objectName: "device-refresh"
                Layout.alignment: !!root.panel && root.panel.listEmpty ? Qt.AlignHCenter : Qt.AlignLeft
                label: "Refresh devices"
                onClicked: root.panel.refreshPressed()
            }
        }
    }
}
