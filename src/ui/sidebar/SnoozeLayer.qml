import QtQuick
import Quorline.Metal
import Quorline.Sidebar

// The custom snooze dialog over the window: its own file, made while it is open (closed, it was a
// good part of the window's objects at start). It takes the keys while open.
Item {
    id: root
    property SnoozeDialog model
    readonly property bool open: !!model && model.form !== null
    PartLoader {
        id: dialog
        anchors.fill: parent
        part: Qt.resolvedUrl("CustomSnoozeDialog.qml")
        wanted: root.open
        keep: false
        focus: wanted
        initial: () => ({form: root.model.form})
        onLoaded: {
            (dialog.item as CustomSnoozeDialog).closed.connect(() => root.model.close())
            dialog.forceActiveFocus()
        }
        Binding {
            target: dialog.item; property: "form"; value: root.model.form
            when: dialog.item !== null && root.open
        }
    }
}
