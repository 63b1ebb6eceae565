import QtQuick
import QtQuick.Layouts
import Quorline.Metal

// One notice of the dock: running background tasks, a usage limit, a changed branch.
RowLayout {
    id: root
    property var notice: ({})
    property QtObject dock: null
    width: parent ? parent.width : implicitWidth
    spacing: 4
    Item {
        implicitWidth: 24
        implicitHeight: 24
        Rectangle {
            visible: root.notice.kind === "tasks"
            anchors.centerIn: parent
            width: 6; height: 6; radius: 3
            color: root.notice.waiting ? ActivePalette.success_text : ActivePalette.text_primary
        }
        Image {
            visible: root.notice.kind !== "tasks"
            anchors.centerIn: parent
            sourceSize: Qt.size(12, 12)
            source: Metal.iconSource(root.notice.kind === "limit" ? "gauge" : "git-branch", ActivePalette.text_muted)
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0
        Text {
            Layout.fillWidth: true
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: root.notice.kind === "branch" ? Font.Normal : Font.Medium
            color: ActivePalette.text_primary
            text: root.notice.kind === "branch" ? "Branch changed — was " + (root.notice.previous || "") : (root.notice.title || "")
        }
        Text {
            visible: (root.notice.kind === "tasks" && !!root.notice.labels) || root.notice.kind === "limit"
            Layout.fillWidth: true
            elide: Text.ElideRight
            font.pixelSize: 12
            color: ActivePalette.text_muted
            text: root.notice.kind === "limit" ? (root.notice.text || "") : (root.notice.labels || "")
        }
    }
    MetalButton {
        visible: root.notice.kind === "tasks"
        objectName: "background-stop"
        label: "Stop"; size: Metal.Small
        onClicked: root.dock.stopBackgroundTasks()
    }
    MetalButton {
        visible: root.notice.kind === "limit" && root.notice.scheduled === true
        objectName: "cancel-resume"
        label: "Cancel"; tooltip: "Don't continue on its own"; size: Metal.Small
        onClicked: root.dock.cancelResume()
    }
    MetalButton {
        visible: root.notice.kind === "limit" && root.notice.scheduled !== true
        objectName: "schedule-resume"
        label: "Continue then"; size: Metal.Small
        onClicked: root.dock.scheduleResume()
    }
    MetalButton {
        visible: root.notice.kind === "branch"
        objectName: "restore-branch"
        label: "Restore branch"; size: Metal.Small
        onClicked: root.dock.restoreBranchRequested(root.notice.previous)
    }
    MetalButton {
        visible: root.notice.kind === "branch"
        objectName: "dismiss-branch"
        icon: "x"; tooltip: "Dismiss branch change notice"; size: Metal.Small; style: Metal.Ghost
        onClicked: root.dock.dismissBranchChange()
    }
}
