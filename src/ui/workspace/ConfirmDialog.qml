import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Workspace

// The confirmation dialog over the whole window: a click on the backdrop or Escape cancels.
Item {
    id: root
    property ConfirmDialogModel dialog: null
    visible: !!dialog && dialog.open
    anchors.fill: parent
    focus: visible
    Keys.onEscapePressed: dialog.cancel()
    Keys.onReturnPressed: dialog.confirm()

    Rectangle {
        objectName: "confirm-dialog-backdrop"
        anchors.fill: parent
        color: ActivePalette.dark ? "#66000000" : "#29000000"
        MouseArea { anchors.fill: parent; hoverEnabled: true; onPressed: root.dialog.cancel() }
    }

    ShadowBox {
        id: box
        objectName: "confirm-dialog"
        anchors.centerIn: parent
        width: 384
        height: content.implicitHeight + 40
        radius: 18
        gradientFrom: ActivePalette.raised_top
        gradientTo: ActivePalette.raised_bottom
        shadows: ActivePalette.popover_shadow
        MouseArea { anchors.fill: parent }  // clicks inside stay inside

        ColumnLayout {
            id: content
            x: 20; y: 20
            width: parent.width - 40
            spacing: 8
            Text {
                objectName: "confirm-dialog-title"
                Layout.fillWidth: true
                text: root.dialog ? root.dialog.title : ""
                wrapMode: Text.Wrap
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: ActivePalette.text_primary
            }
            Text {
                objectName: "confirm-dialog-description"
                visible: text.length > 0
                Layout.fillWidth: true
                text: root.dialog ? root.dialog.description : ""
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: ActivePalette.text_muted
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 8
                Item { Layout.fillWidth: true }
                MetalButton {
                    objectName: root.dialog ? root.dialog.cancelId : "confirm-dialog-cancel"
                    label: root.dialog ? root.dialog.cancelLabel : ""
                    onClicked: root.dialog.cancel()
                }
                MetalButton {
                    objectName: root.dialog ? root.dialog.confirmId : "confirm-dialog-confirm"
                    label: root.dialog ? root.dialog.confirmLabel : ""
                    style: root.dialog && root.dialog.destructive ? Metal.Danger : Metal.Default
                    onClicked: root.dialog.confirm()
                }
            }
        }
    }
}
