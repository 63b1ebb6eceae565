import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.DeviceView

// The screen area of a device view: the screen fitted beside the toolbar, its overlay boxes, the
// notice while the video is not live and the toolbar. Sizes, texts and enabled states come from
// the view.
Item {
    id: root
    property DeviceView view
    // What lies around the screen: its rounded corners are drawn in it.
    property color surround: ActivePalette.panel_top
    readonly property real reserve: view && !view.compact ? 56 : 0
    readonly property real corner: view && view.compact ? 10 : 14

    objectName: "device-viewer"
    clip: true
    onWidthChanged: if (view) view.recordArea(width, height)
    onHeightChanged: if (view) view.recordArea(width, height)
    onViewChanged: if (view) view.recordArea(width, height)

    Item {
        id: screenBox
        x: 0
        width: parent.width - root.reserve
        height: parent.height

        DeviceScreen {
            id: screen
            objectName: "device-screen"
            view: root.view
            anchors.centerIn: parent
            width: root.view ? root.view.screenWidth : 0
            height: root.view ? root.view.screenHeight : 0
            clip: true

            Rectangle {
                anchors.fill: parent
                z: -1
                color: "black"
                radius: root.corner
            }

            Repeater {
                model: root.view ? root.view.axBoxes : null
                delegate: Rectangle {
                    id: box
                    required property string label
                    required property real fx
                    required property real fy
                    required property real fw
                    required property real fh
                    required property int index
                    objectName: "device-ax-box-" + index
                    x: fx * screen.width
                    y: fy * screen.height
                    width: fw * screen.width
                    height: fh * screen.height
                    color: Qt.rgba(ActivePalette.info_text.r, ActivePalette.info_text.g, ActivePalette.info_text.b, 0.1)
                    border.width: 1
                    border.color: Qt.rgba(ActivePalette.info_text.r, ActivePalette.info_text.g, ActivePalette.info_text.b, 0.8)

                    Rectangle {
                        visible: box.label.length > 0
                        y: -14
                        width: Math.min(parent.width, chip.implicitWidth + 6)
                        height: 14
                        radius: 2
                        color: ActivePalette.info_text
                        Text {
                            id: chip
                            x: 3
                            width: parent.width - 6
                            text: box.label
                            color: "white"
                            font.pixelSize: 9
                            lineHeight: 14
                            lineHeightMode: Text.FixedHeight
                            elide: Text.ElideRight
                        }
                    }
                }
            }

            // The rounded corners: a ring in the surround's colour whose inner edge is the
            // screen's outline, clipped by the screen, so only its corners show over the
            // picture. It is drawn once; the picture under it is never masked frame by frame.
            Rectangle {
                objectName: "device-screen-corners"
                readonly property real band: Math.ceil(root.corner / 2)
                anchors.fill: parent
                anchors.margins: -band
                z: 1
                radius: root.corner + band
                color: "transparent"
                border.width: band
                border.color: root.surround
                antialiasing: true
            }
        }
    }

    // Live without input: a pill above the bottom edge.
    Rectangle {
        objectName: "device-input-notice"
        visible: root.view && root.view.inputNotice.length > 0
        anchors.horizontalCenter: screenBox.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        width: inputText.implicitWidth + 16
        height: inputText.implicitHeight + 8
        radius: 6
        color: Qt.rgba(ActivePalette.panel_top.r, ActivePalette.panel_top.g, ActivePalette.panel_top.b, 0.9)
        Text {
            id: inputText
            anchors.centerIn: parent
            font.pointSize: 11.5 * 0.75
            color: ActivePalette.text_muted
            text: root.view ? root.view.inputNotice : ""
        }
    }

    // Connecting or failed: the loading card over the screen.
    Rectangle {
        visible: root.view && root.view.streamStatus !== 1
        x: 0
        width: parent.width - root.reserve
        height: parent.height
        color: ActivePalette.panel_top

        ColumnLayout {
            objectName: "device-loading"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 280)
            spacing: 6

            StatusLed {
                Layout.alignment: Qt.AlignHCenter
                led: root.view && root.view.streamStatus === 2 ? Metal.Red : Metal.Amber
                pulse: root.view && root.view.streamStatus === 0
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: root.view ? root.view.name : ""
                font.pixelSize: 13
                font.weight: Font.Medium
                color: ActivePalette.text_primary
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: root.view ? root.view.subtitle : ""
                font.pointSize: 11.5 * 0.75
                color: ActivePalette.text_muted
            }
            Text {
                objectName: "device-loading-status"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.view ? root.view.statusText : ""
                font.pointSize: 11.5 * 0.75
                color: root.view && root.view.streamStatus === 2 ? ActivePalette.danger_text : ActivePalette.text_secondary
            }
            MetalButton {
                objectName: "device-reconnect"
                visible: root.view && root.view.streamStatus === 2
                Layout.alignment: Qt.AlignHCenter
                label: "Reconnect"
                onClicked: root.view.reconnect()
            }
        }
    }

    DeviceToolbar {
        visible: root.view && !root.view.compact
        view: root.view
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
    }
}
