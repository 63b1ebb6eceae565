import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.GitActions
import Quorline.Workspace
import Quorline.ProjectPanel

// Where the focused project and the active thread live: the environment, the folder, the editor
// to open it in, the branch (a switcher for a local folder), the changes, the pull request and
// the thread's cost. The git quick action comes with the source-control views.
PanelCard {
    id: root
    readonly property ProjectPanelModel frame: model as ProjectPanelModel

    ColumnLayout {
        x: 0; y: 6
        width: parent.width
        spacing: 2
        PanelRow {
            objectName: "project-environment"
            icon: root.frame && root.frame.environmentRemote ? "server" : "laptop"
            label: root.frame ? root.frame.environmentLabel : ""
            MonoPill { caption: root.frame && root.frame.environmentRemote ? "Remote" : "Local" }
        }
        Text {
            objectName: "project-folder"
            Layout.fillWidth: true
            Layout.leftMargin: 10; Layout.rightMargin: 10; Layout.bottomMargin: 4
            text: root.frame ? root.frame.panelFolder : ""
            elide: Text.ElideRight
            font.family: "Geist Mono"
            font.pointSize: 10.5 * 0.75
            color: ActivePalette.text_muted
        }
        // The editor group: only for a folder on this machine.
        RowLayout {
            visible: !!root.frame && !root.frame.environmentRemote
            Layout.fillWidth: true
            spacing: 2
            PanelRow {
                id: openEditor
                objectName: root.frame && root.frame.editorFound ? "open-editor" : "no-editor"
                icon: "code"
                label: root.frame ? root.frame.openEditorLabel : ""
                muted: !root.frame || !root.frame.editorFound
                clickable: !!root.frame && root.frame.editorFound
                onClicked: root.frame.openEditor()
            }
            MetalButton {
                id: editorMenu
                objectName: "editor-menu"
                visible: !!root.frame && root.frame.editorFound
                icon: "chevron-down"
                style: Metal.Ghost
                onClicked: {
                    const p = openEditor.mapToItem(null, 0, openEditor.height + 4)
                    root.frame.openEditorMenu(p.x, p.y)
                }
            }
        }
        Divider { Layout.fillWidth: true; Layout.leftMargin: 8; Layout.rightMargin: 8; Layout.topMargin: 4; Layout.bottomMargin: 4 }
        PanelRow {
            objectName: "project-not-git"
            visible: !!root.frame && root.frame.branchForm === "none"
            icon: "git-branch"
            label: "Not a git repository"
            muted: true
        }
        PanelRow {
            objectName: "project-worktree"
            visible: !!root.frame && root.frame.branchForm === "worktree"
            icon: "folder-git-2"
            label: root.frame ? root.frame.projectBranch : ""
            MonoPill { caption: "Worktree" }
        }
        PanelRow {
            objectName: "project-branch"
            visible: !!root.frame && root.frame.branchForm === "plain"
            icon: "git-branch"
            label: root.frame ? root.frame.projectBranch : ""
        }
        MetalButton {
            id: branchMenu
            objectName: "branch-menu"
            visible: !!root.frame && root.frame.branchForm === "menu"
            Layout.fillWidth: true
            Layout.preferredHeight: 36
            style: Metal.Ghost
            icon: "git-branch"
            label: root.frame ? root.frame.projectBranch : ""
            truncate: true
            onClicked: {
                const p = branchMenu.mapToItem(null, 0, branchMenu.height + 4)
                root.frame.openBranchMenu(p.x, p.y)
            }
        }
        // Made when first shown: a project that is no repository never needs it.
        LateLoader {
            Layout.fillWidth: true
            visible: !!root.frame && root.frame.gitActionShown
            wanted: visible
            sourceComponent: Component {
                GitActionRowView {
                    objectName: "git-action-row"
                    row: root.frame ? root.frame.gitActions : null
                }
            }
        }
        PanelRow {
            objectName: "project-changes"
            visible: !!root.frame && root.frame.projectIsGit
            icon: "file-diff"
            label: "Changes"
            Text {
                text: root.frame ? root.frame.projectChanges : ""
                font.family: "Geist Mono"
                font.pointSize: 11.5 * 0.75
                color: ActivePalette.text_secondary
            }
        }
        PanelRow {
            objectName: "pull-request"
            visible: !!root.frame && root.frame.pullRequestLabel.length > 0
            icon: "git-pull-request"
            label: root.frame ? root.frame.pullRequestLabel : ""
            clickable: true
            onClicked: root.frame.openPullRequest()
            MonoPill { caption: root.frame ? root.frame.pullRequestState : "" }
        }
        Divider {
            visible: cost.visible
            Layout.fillWidth: true; Layout.leftMargin: 8; Layout.rightMargin: 8; Layout.topMargin: 4; Layout.bottomMargin: 4
        }
        PanelRow {
            id: cost
            objectName: "thread-cost"
            visible: !!root.frame && root.frame.threadCost.length > 0
            icon: "chart-pie"
            label: "Thread cost"
            Text {
                text: root.frame ? root.frame.threadCost : ""
                font.family: "Geist Mono"
                font.pointSize: 11.5 * 0.75
                color: ActivePalette.text_secondary
            }
        }
    }
}
