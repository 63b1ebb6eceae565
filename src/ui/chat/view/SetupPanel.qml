import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Assets
import Quorline.ChatView

// While the thread's worktree is made: the steps, the error, the details, and the ways out.
ColumnLayout {
    id: root
    objectName: "setup-panel"
    // The view's setup panel.
    property SetupPanelModel model
    readonly property var p: model.panel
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
            id: stepLine
            required property var modelData
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            height: 24
            spacing: 10
            Item {
                implicitWidth: 16; implicitHeight: 16
                StatusLed { objectName: "setup-led" + stepLine.modelData.kind; anchors.centerIn: parent; visible: stepLine.modelData.running }
                Icon { anchors.centerIn: parent; path: stepLine.modelData.icon; size: 14; color: stepLine.modelData.color; visible: stepLine.modelData.icon !== "" }
            }
            Text { Layout.fillWidth: true; text: stepLine.modelData.name; elide: Text.ElideRight; font.pixelSize: 13; color: stepLine.modelData.color }
            Text { visible: stepLine.modelData.time !== ""; text: stepLine.modelData.time; font.pixelSize: 12; color: ActivePalette.text_muted }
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
            id: detailLine
            required property var modelData
            Layout.leftMargin: 42
            spacing: 12
            Text { Layout.preferredWidth: 48; text: detailLine.modelData.label; font.pixelSize: 12; color: ActivePalette.text_secondary }
            Text { text: detailLine.modelData.value; font.pixelSize: 12; font.family: "Geist Mono"; color: ActivePalette.text_muted; elide: Text.ElideRight }
        }
    }
    RowLayout {
        Layout.leftMargin: 42
        Layout.topMargin: 6
        Layout.bottomMargin: 8
        spacing: 4
        MetalButton { objectName: "setup-details"; label: "Details"; size: Metal.Small; style: Metal.Ghost; onClicked: root.model.press("setup-details") }
        MetalButton { objectName: "setup-local"; visible: root.p.running; icon: "icons/laptop.svg"; label: "Work locally"; size: Metal.Small; style: Metal.Ghost; onClicked: root.model.press("setup-local") }
        MetalButton { objectName: "setup-cancel"; visible: root.p.running; label: "Cancel"; size: Metal.Small; style: Metal.Ghost; onClicked: root.model.press("setup-cancel") }
    }
}
