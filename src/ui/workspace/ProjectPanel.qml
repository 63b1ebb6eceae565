import QtQuick
import QtQuick.Layouts
import Quorline.Metal

// Where the focused project lives: its name and folder. The editor, git and cost rows come with
// the source-control views.
PanelCard {
    id: root
    property QtObject frame
    objectName: "project-panel"

    ColumnLayout {
        x: 0; y: 6
        width: parent.width
        spacing: 2
        Text {
            Layout.fillWidth: true
            Layout.leftMargin: 10; Layout.rightMargin: 10; Layout.topMargin: 6
            text: root.frame ? root.frame.projectName : ""
            elide: Text.ElideRight
            font.pointSize: 13.5 * 0.75
            font.weight: Font.Medium
            color: ActivePalette.text_primary
        }
        Text {
            objectName: "project-folder"
            Layout.fillWidth: true
            Layout.leftMargin: 10; Layout.rightMargin: 10; Layout.bottomMargin: 4
            text: root.frame ? root.frame.projectPath : ""
            elide: Text.ElideMiddle
            font.family: "Geist Mono"
            font.pointSize: 10.5 * 0.75
            color: ActivePalette.text_muted
        }
        Divider { Layout.fillWidth: true; Layout.leftMargin: 8; Layout.rightMargin: 8; Layout.topMargin: 4; Layout.bottomMargin: 4 }
        PanelRow {
            id: branchRow
            objectName: "project-branch"
            icon: "git-branch"
            label: !root.frame ? "" : root.frame.projectIsGit ? root.frame.projectBranch : "Not a git repository"
            muted: !root.frame || !root.frame.projectIsGit
            clickable: !!root.frame && root.frame.projectIsGit
            onClicked: {
                const p = branchRow.mapToItem(null, 0, branchRow.height + 4)
                root.frame.openBranchMenu(p.x, p.y)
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
