import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal

// Tucked under the card: where the thread runs (machine, checkout kind), its pull request and
// its branch. Before the first message the machine and checkout are choices too.
Rectangle {
    id: root
    objectName: "environment-strip"
    property QtObject view
    readonly property var s: view.strip
    visible: s.shown === true
    height: visible ? 44 : 0
    radius: 18
    color: Qt.tint(ActivePalette.panel_top, Qt.alpha(ActivePalette.panel_bottom, 0.75))
    border.width: 1
    border.color: Qt.alpha(ActivePalette.text_primary, ActivePalette.dark ? 0.16 : 0.14)

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: 20
        anchors.rightMargin: 8
        anchors.bottomMargin: 4
        anchors.leftMargin: 4
        spacing: 4

        MetalButton {
            id: envButton
            objectName: "strip-environment"
            visible: root.s.environment && root.s.environment.shown
            icon: root.s.environment ? root.s.environment.icon : ""
            label: root.s.environment ? root.s.environment.label : ""
            tooltip: root.s.environment && !root.s.environment.interactive ? root.s.environment.label : ""
            caret: root.s.environment && root.s.environment.interactive
            size: Metal.Small
            style: Metal.Ghost
            onClicked: if (root.s.environment.interactive) root.view.togglePopover(4)
        }
        Rectangle {
            visible: envButton.visible && wsButton.visible
            implicitWidth: 1; implicitHeight: 14
            Layout.leftMargin: 2; Layout.rightMargin: 2
            color: ActivePalette.divider
        }
        MetalButton {
            id: wsButton
            objectName: "strip-workspace"
            visible: root.s.workspace && root.s.workspace.shown
            icon: root.s.workspace ? root.s.workspace.icon : ""
            label: root.s.workspace ? root.s.workspace.label : ""
            tooltip: label
            caret: root.s.workspace && root.s.workspace.interactive
            size: Metal.Small
            style: Metal.Ghost
            onClicked: if (root.s.workspace.interactive) root.view.togglePopover(5)
        }
        Item { Layout.fillWidth: true }
        MetalButton {
            objectName: "strip-pull-request"
            visible: root.s.prShown === true
            icon: "icons/git-pull-request.svg"
            label: root.s.prLabel || ""
            tooltip: root.s.prTooltip || ""
            size: Metal.Small
            style: Metal.Ghost
        }
        MetalButton {
            id: branchButton
            objectName: "strip-branch"
            visible: root.s.branch && root.s.branch.shown
            icon: "icons/git-branch.svg"
            label: root.s.branch ? root.s.branch.label : ""
            caret: true
            size: Metal.Small
            style: Metal.Ghost
            onClicked: root.view.togglePopover(6)
        }
    }

    ComposerPopup {
        view: root.view
        code: 5
        anchorItem: wsButton
        PopoverSurface {
            objectName: "workspace-popover"
            width: 220
            Text { leftPadding: 8; topPadding: 6; bottomPadding: 4; text: "Workspace"; font.pixelSize: 12; font.weight: Font.Medium; color: ActivePalette.text_muted }
            OptionRowLite {
                objectName: "workspace-local"
                width: parent.width
                label: root.s.workspaceLocalLabel || ""
                selected: root.s.planPending !== true
                onClicked: root.view.chooseWorkspaceRow("workspace-local")
            }
            OptionRowLite {
                objectName: "workspace-worktree"
                width: parent.width
                label: "New worktree"
                selected: root.s.planPending === true
                onClicked: root.view.chooseWorkspaceRow("workspace-worktree")
            }
        }
    }
    ComposerPopup {
        view: root.view
        code: 6
        anchorItem: branchButton
        // Opens upward like the others: the strip sits at the bottom of the window.
        x: branchButton.width - width
        BranchPopover { picker: root.view.branchPicker }
    }
}
