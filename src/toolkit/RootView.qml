import QtQuick
import Quorline.Toolkit

// The window's root view: its content, and above it the toasts and the dialog posted into the window.
RootViewBase {
    id: root
    objectName: "root-view"

    default property alias content: contentArea.data

    Item {
        id: contentArea
        objectName: "root-content"
        anchors.fill: parent
    }

    Column {
        objectName: "toast-layer"
        z: 30  // above an open dialog, so a notice stays readable
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        spacing: 8
        width: Math.min(360, root.width - 32)

        Repeater {
            model: root.toasts
            delegate: Rectangle {
                id: toast
                objectName: "toast"
                required property int toastId
                required property string kind
                required property string title
                required property string message
                required property color borderColor
                required property string actionId
                required property string actionLabel
                required property bool actionDanger
                width: parent.width
                height: toastColumn.implicitHeight + 20
                radius: 8
                color: root.look.toastBackground
                border.width: 1
                border.color: toast.borderColor
                Column {
                    id: toastColumn
                    anchors.fill: parent
                    anchors.margins: 10
                    anchors.rightMargin: 26  // the close control
                    spacing: 2
                    Text {
                        // Read out like the rest of the window: a toast is often the only word on what happened.
                        objectName: "toast-title"
                        visible: text.length > 0
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        width: parent.width
                        text: toast.title
                        textFormat: Text.PlainText
                        color: root.look.toastTitle
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                    Text {
                        objectName: "toast-message"
                        visible: text.length > 0
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        width: parent.width
                        text: toast.message
                        textFormat: Text.PlainText
                        color: root.look.toastText
                        wrapMode: Text.Wrap
                    }
                    Item {
                        visible: toast.actionLabel.length > 0
                        width: parent.width
                        height: visible ? 32 : 0
                        Rectangle {
                            objectName: toast.actionId
                            Accessible.role: Accessible.Button
                            Accessible.name: toast.actionLabel
                            Accessible.onPressAction: root.toasts.triggerAction(toast.toastId)
                            y: 6
                            width: actionText.implicitWidth + 20
                            height: 26
                            radius: 6
                            color: !toast.actionDanger ? "transparent"
                                   : actionTap.pressed ? root.look.dangerPressed : root.look.dangerFace
                            border.width: toast.actionDanger ? 0 : 1
                            border.color: toast.borderColor
                            Text {
                                id: actionText
                                anchors.centerIn: parent
                                text: toast.actionLabel
                                color: toast.actionDanger ? root.look.dangerText : root.look.toastTitle
                                font.bold: true
                            }
                            TapHandler { id: actionTap; onTapped: root.toasts.triggerAction(toast.toastId) }
                        }
                    }
                }
                TapHandler { onTapped: root.toasts.dismiss(toast.toastId) }
                // A toast that does not go by itself (an error) is closed here, or by a click on it.
                Text {
                    objectName: "toast-close"
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 8
                    text: "\u00d7"
                    font.pixelSize: 15
                    color: root.look.toastText
                    Accessible.role: Accessible.Button
                    Accessible.name: "Dismiss"
                    Accessible.onPressAction: root.toasts.dismiss(toast.toastId)
                    TapHandler { onTapped: root.toasts.dismiss(toast.toastId) }
                }
            }
        }
    }

    FocusScope {
        id: dialogLayer
        objectName: "dialog-layer"
        z: 20
        anchors.fill: parent
        visible: false
        property Item restoreFocus: null

        // Keeps clicks and wheel turns from reaching the content while a dialog is open.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: (wheel) => wheel.accepted = true
        }
        Rectangle { anchors.fill: parent; color: root.look.scrim }

        Rectangle {
            id: dialogBox
            objectName: "dialog"
            focus: true
            anchors.centerIn: parent
            width: Math.min(420, root.width - 48)
            height: dialogColumn.implicitHeight + 40
            radius: 10
            color: root.look.dialogBackground
            border.width: 1
            border.color: root.look.dialogBorder
            Keys.onPressed: (event) => { event.accepted = root.dialog.handleKey(event.key) }

            Column {
                id: dialogColumn
                anchors.fill: parent
                anchors.margins: 20
                spacing: 12
                Text {
                    objectName: "dialog-title"
                    width: parent.width
                    text: root.dialog.title
                    color: root.look.dialogTitle
                    font.bold: true
                    font.pixelSize: 16
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "dialog-text"
                    width: parent.width
                    text: root.dialog.text
                    color: root.look.dialogText
                    wrapMode: Text.Wrap
                }
                Row {
                    anchors.right: parent.right
                    spacing: 8
                    Rectangle {
                        objectName: "dialog-cancel"
                        Accessible.role: Accessible.Button
                        Accessible.name: root.dialog.cancelText
                        Accessible.onPressAction: root.dialog.dismiss()
                        width: cancelLabel.implicitWidth + 24; height: 30; radius: 6
                        color: cancelTap.pressed ? root.look.cancelPressed : root.look.cancelFace
                        Text { id: cancelLabel; anchors.centerIn: parent; text: root.dialog.cancelText; color: root.look.cancelText }
                        TapHandler { id: cancelTap; onTapped: root.dialog.dismiss() }
                    }
                    Rectangle {
                        objectName: "dialog-confirm"
                        Accessible.role: Accessible.Button
                        Accessible.name: root.dialog.confirmText
                        Accessible.onPressAction: root.dialog.confirm()
                        width: confirmLabel.implicitWidth + 24; height: 30; radius: 6
                        color: confirmTap.pressed ? root.look.confirmPressed : root.look.confirmFace
                        Text { id: confirmLabel; anchors.centerIn: parent; text: root.dialog.confirmText; color: root.look.confirmText }
                        TapHandler { id: confirmTap; onTapped: root.dialog.confirm() }
                    }
                }
            }
        }

        Connections {
            target: root.dialog
            function onChanged() {
                // Shown here rather than by a binding, so the box is visible before it takes the focus.
                dialogLayer.visible = root.dialog.open
                if (root.dialog.open) {
                    if (!dialogBox.activeFocus)
                        dialogLayer.restoreFocus = root.Window.activeFocusItem
                    dialogBox.forceActiveFocus()
                } else if (dialogLayer.restoreFocus) {
                    dialogLayer.restoreFocus.forceActiveFocus()
                    dialogLayer.restoreFocus = null
                }
            }
        }
    }
}
