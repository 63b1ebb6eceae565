import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.ChatDock

// One notice of the dock: running background tasks, a usage limit, a changed branch.
RowLayout {
    id: root
    property noticeView notice
    property DockModel dock: null
    width: parent ? parent.width : implicitWidth
    spacing: 4
    Item {
        implicitWidth: 24
        implicitHeight: 24
        Rectangle {
            visible: root.notice.light
            anchors.centerIn: parent
            width: 6; height: 6; radius: 3
            color: root.notice.lightColor
        }
        Image {
            visible: root.notice.icon !== ""
            anchors.centerIn: parent
            sourceSize: Qt.size(12, 12)
            source: root.notice.icon !== "" ? Metal.iconSource(root.notice.icon, ActivePalette.text_muted) : ""
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0
        Text {
            Layout.fillWidth: true
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: root.notice.titleStrong ? Font.Medium : Font.Normal
            color: ActivePalette.text_primary
            text: root.notice.title
            textFormat: Text.PlainText
            objectName: "notice-title"
            HoverHandler { id: titleHover }
            ToolTip.text: root.notice.tooltip
            ToolTip.visible: root.notice.tooltip !== "" && titleHover.hovered
            ToolTip.delay: 600
        }
        Text {
            visible: root.notice.detail !== ""
            Layout.fillWidth: true
            elide: Text.ElideRight
            font.pixelSize: 12
            color: ActivePalette.text_muted
            text: root.notice.detail
            textFormat: Text.PlainText
        }
    }
    MetalButton {
        visible: root.notice.stopShown
        objectName: "background-stop"
        label: "Stop"; size: Metal.Small
        onClicked: root.dock.stopBackgroundTasks()
    }
    MetalButton {
        visible: root.notice.cancelResumeShown
        objectName: "cancel-resume"
        label: "Cancel"; tooltip: "Don't continue on its own"; size: Metal.Small
        onClicked: root.dock.cancelResume()
    }
    MetalButton {
        visible: root.notice.scheduleResumeShown
        objectName: "schedule-resume"
        label: "Continue then"; size: Metal.Small
        onClicked: root.dock.scheduleResume()
    }
    MetalButton {
        visible: root.notice.branchShown
        objectName: "restore-branch"
        label: "Restore branch"; size: Metal.Small
        onClicked: root.dock.restoreBranchRequested(root.notice.previousBranch)
    }
    MetalButton {
        visible: root.notice.branchShown
        objectName: "dismiss-branch"
        icon: "x"; tooltip: "Dismiss branch change notice"; size: Metal.Small; style: Metal.Ghost
        onClicked: root.dock.dismissBranchChange()
    }
}
