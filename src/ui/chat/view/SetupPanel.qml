import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Assets

// While the thread's worktree is made: the steps, the error, the details, and the ways out.
ColumnLayout {
    id: root
    objectName: "setup-panel"
    property QtObject view
    readonly property var p: view.setupPanel
    visible: p.shown
    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        Layout.bottomMargin: 4
        spacing: 8
        StatusLed { objectName: "setup-header-led"; visible: root.p.running }
        Text {
            text: root.p.title
            font.pixelSize: 14
            color: root.p.titleColor
        }
        Item { Layout.fillWidth: true }
        Text { text: root.p.elapsed; font.pixelSize: 12; color: ActivePalette.text_muted }
    }
    Repeater {
        model: root.p.steps
        delegate: RowLayout {
            required property var modelData
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            height: 24
            spacing: 10
            Item {
                implicitWidth: 16; implicitHeight: 16
                StatusLed { objectName: "setup-led" + modelData.kind; anchors.centerIn: parent; visible: modelData.running }
                Icon { anchors.centerIn: parent; path: modelData.icon; size: 14; color: modelData.color; visible: modelData.icon !== "" }
            }
            Text { Layout.fillWidth: true; text: modelData.name; elide: Text.ElideRight; font.pixelSize: 13; color: modelData.color }
            Text { visible: modelData.time !== ""; text: modelData.time; font.pixelSize: 12; color: ActivePalette.text_muted }
        }
    }
    Text {
        visible: root.p.error !== ""
        Layout.leftMargin: 46
        Layout.topMargin: 4
        text: root.p.error
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: ActivePalette.text_muted
    }
    Repeater {
        model: root.p.details
        delegate: RowLayout {
            required property var modelData
            Layout.leftMargin: 42
            spacing: 12
            Text { Layout.preferredWidth: 48; text: modelData.label; font.pixelSize: 12; color: ActivePalette.text_secondary }
            Text { text: modelData.value; font.pixelSize: 12; font.family: "Geist Mono"; color: ActivePalette.text_muted; elide: Text.ElideRight }
        }
    }
    RowLayout {
        Layout.leftMargin: 42
        Layout.topMargin: 6
        Layout.bottomMargin: 8
        spacing: 4
        MetalButton { objectName: "setup-details"; label: "Details"; size: Metal.Small; style: Metal.Ghost; onClicked: root.view.setupButton("setup-details") }
        MetalButton { objectName: "setup-local"; visible: root.p.running; icon: "icons/laptop.svg"; label: "Work locally"; size: Metal.Small; style: Metal.Ghost; onClicked: root.view.setupButton("setup-local") }
        MetalButton { objectName: "setup-cancel"; visible: root.p.running; label: "Cancel"; size: Metal.Small; style: Metal.Ghost; onClicked: root.view.setupButton("setup-cancel") }
    }
}
