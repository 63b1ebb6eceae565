import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Workspace

// A feature's dialog over the whole window: the title, the content's own view and its footer
// buttons. Escape and a click on the backdrop dismiss it.
Item {
    id: root
    property FrameDialogModel dialog: null
    readonly property bool shown: !!dialog && dialog.open
    visible: shown
    anchors.fill: parent
    // It holds the keys while open, so Escape closes it rather than reaching the chat.
    focus: shown
    onShownChanged: if (shown) forceActiveFocus()
    // Made when first opened: it is shown from the start.
    Component.onCompleted: if (shown) forceActiveFocus()
    Keys.onEscapePressed: root.dialog.dismiss()

    Rectangle {
        objectName: "frame-dialog-backdrop"
        anchors.fill: parent
        color: ActivePalette.dark ? "#66000000" : "#29000000"
        // It takes the hover too: nothing under a modal dialog lights up or shows its tooltip.
        MouseArea { anchors.fill: parent; hoverEnabled: true; onPressed: root.dialog.dismiss() }
    }

    ShadowBox {
        id: box
        objectName: "frame-dialog"
        anchors.centerIn: parent
        width: root.dialog ? Math.min(root.dialog.width, root.width - 32) : 480
        height: Math.min(column.implicitHeight + 40, root.height - 32)
        radius: 18
        gradientFrom: ActivePalette.raised_top
        gradientTo: ActivePalette.raised_bottom
        shadows: ActivePalette.popover_shadow
        MouseArea { anchors.fill: parent }  // clicks inside stay inside

        ColumnLayout {
            id: column
            x: 20; y: 20
            width: parent.width - 40
            spacing: 12
            RowLayout {
                Layout.fillWidth: true
                Text {
                    objectName: "frame-dialog-title"
                    // Read out by screen readers, like the body's texts.
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    Layout.fillWidth: true
                    text: root.dialog ? root.dialog.title : ""
                    wrapMode: Text.Wrap
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: ActivePalette.text_primary
                }
                MetalButton {
                    objectName: "frame-dialog-close"
                    size: Metal.Small
                    style: Metal.Ghost
                    icon: "close"
                    tooltip: "Close"
                    onClicked: root.dialog.dismiss()
                }
            }
            Loader {
                id: body
                Layout.fillWidth: true
                active: root.shown && root.dialog.component.toString().length > 0
                source: active ? root.dialog.component : ""
                onLoaded: item.model = Qt.binding(() => root.dialog ? root.dialog.content : null)
            }
            RowLayout {
                objectName: "frame-dialog-footer"
                Layout.fillWidth: true
                spacing: 8
                Item { Layout.fillWidth: true }
                Repeater {
                    model: root.shown && root.dialog.content ? root.dialog.content.buttons : []
                    delegate: MetalButton {
                        required property dialogButtonView modelData
                        objectName: modelData.id
                        label: modelData.label
                        style: modelData.primary ? Metal.Primary : Metal.Default
                        disabled: !modelData.enabled
                        onClicked: root.dialog.content.press(modelData.id)
                    }
                }
            }
        }
    }
}
