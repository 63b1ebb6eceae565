import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.ChatView

// Tucked under the card: where the thread runs (machine, checkout kind), its pull request and
// its branch. Before the first message the machine and checkout are choices too.
Rectangle {
    id: root
    objectName: "environment-strip"
    property ChatViewModel view
    // The view's strip; the popovers are the view's.
    readonly property EnvironmentStripModel strip: view.strip
    readonly property var s: strip.bar
    visible: s.shown
    height: visible ? 44 : 0
    // Only the bottom corners show: the top 16 px lie under the composer card.
    radius: 18
    color: s.background
    border.width: 1
    border.color: s.border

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
            visible: root.s.environment.shown
            icon: root.s.environment.icon
            label: root.s.environment.label
            tooltip: root.s.environment.tooltip
            caret: root.s.environment.interactive
            size: Metal.Small
            style: Metal.Ghost
            onClicked: root.strip.buttonClicked(4)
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
            visible: root.s.workspace.shown
            icon: root.s.workspace.icon
            label: root.s.workspace.label
            tooltip: root.s.workspace.tooltip
            caret: root.s.workspace.interactive
            size: Metal.Small
            style: Metal.Ghost
            onClicked: root.strip.buttonClicked(5)
        }
        Item { Layout.fillWidth: true }
        MetalButton {
            objectName: "strip-pull-request"
            visible: root.s.prShown
            iconColor: root.s.prColor
            onClicked: root.strip.openPullRequest()
            icon: "icons/git-pull-request.svg"
            label: root.s.prLabel
            tooltip: root.s.prTooltip
            size: Metal.Small
            style: Metal.Ghost
        }
        MetalButton {
            id: branchButton
            objectName: "strip-branch"
            visible: root.s.branch.shown
            icon: root.s.branch.icon
            label: root.s.branch.label
            caret: root.s.branch.interactive
            size: Metal.Small
            style: Metal.Ghost
            onClicked: root.strip.buttonClicked(6)
        }
    }

    ComposerPopup {
        view: root.view
        code: 4
        anchorItem: envButton
        PopoverSurface {
            objectName: "environment-popover"
            width: 220
            Text { leftPadding: 8; topPadding: 6; bottomPadding: 4; text: "Run on"; font.pixelSize: 12; font.weight: Font.Medium; color: ActivePalette.text_muted }
            Repeater {
                model: root.strip.environmentRows
                OptionRowLite {
                    required property var modelData
                    required property int index
                    objectName: Metal.indexedId("environment", index)
                    width: parent.width
                    icon: modelData.icon
                    label: modelData.label
                    selected: modelData.selected
                    disabled: !modelData.enabled
                    onClicked: root.strip.chooseEnvironmentRow(index)
                }
            }
        }
    }
    ComposerPopup {
        view: root.view
        code: 5
        anchorItem: wsButton
        PopoverSurface {
            id: wsMenu
            objectName: "workspace-popover"
            readonly property var menu: root.strip.workspaceMenu
            width: menu.previous ? 336 : 220
            Text { leftPadding: 8; topPadding: 6; bottomPadding: 4; text: "Workspace"; font.pixelSize: 12; font.weight: Font.Medium; color: ActivePalette.text_muted }
            OptionRowLite {
                objectName: "workspace-local"
                width: parent.width
                icon: wsMenu.menu.localIcon
                label: wsMenu.menu.localLabel
                selected: wsMenu.menu.localSelected
                onClicked: root.strip.chooseWorkspaceRow("workspace-local")
            }
            OptionRowLite {
                objectName: "workspace-worktree"
                width: parent.width
                icon: "icons/folder-git-2.svg"
                label: "New worktree"
                selected: wsMenu.menu.worktreeSelected
                onClicked: root.strip.chooseWorkspaceRow("workspace-worktree")
            }
            OptionRowLite {
                objectName: "workspace-previous"
                visible: wsMenu.menu.previous
                width: parent.width
                icon: "icons/rotate-ccw-clock.svg"
                label: "Previous worktree"
                detail: wsMenu.menu.previousBranch
                onClicked: root.strip.chooseWorkspaceRow("workspace-previous")
            }
        }
    }
    ComposerPopup {
        view: root.view
        code: 6
        anchorItem: branchButton
        // Opens upward like the others: the strip sits at the bottom of the window.
        x: branchButton.width - width
        BranchPopover { picker: root.strip.branchPicker }
    }
}
