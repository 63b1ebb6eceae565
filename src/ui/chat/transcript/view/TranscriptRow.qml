import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Transcript
import Quorline.Changes

// One row of the transcript: the turn header above the first item of a finished turn, the
// item's own row by its kind, and the working row under the last user message.
Item {
    id: root

    required property int index
    required property string kind
    required property int item
    required property transcriptRowView row
    required property BlockListModel blocks
    required property TurnChangesCard changes
    property TranscriptModel transcript: null
    property real maxWidth: 736

    implicitHeight: column.implicitHeight + (root.kind === "user" && root.item === 0 ? 16 : 0)
                    + root.row.spacing
    height: implicitHeight

    ColumnLayout {
        id: column
        y: root.kind === "user" && root.item === 0 ? 16 : 0
        x: Math.max(28, (root.width - width) / 2)
        width: Math.min(root.maxWidth, root.width - 56)
        spacing: 0

        Loader {
            Layout.fillWidth: true
            active: root.kind === "task"
            visible: active
            sourceComponent: TaskEventRow { item: root.item; row: root.row }
        }
        // Made only for the rows that have them: most rows have no header and no working row.
        Loader {
            Layout.fillWidth: true
            Layout.topMargin: root.kind === "task" ? 8 : 0
            Layout.bottomMargin: root.kind === "task" ? 0 : 6
            active: root.row.hasHeader
            visible: active
            sourceComponent: TurnHeader { header: root.row.header; transcript: root.transcript }
        }
        Loader {
            Layout.fillWidth: true
            active: root.kind !== "empty" && root.kind !== "task"
            sourceComponent: {
                switch (root.kind) {
                case "user": return userRow
                case "delegated": return delegatedRow
                case "assistant": return assistantRow
                case "tool": return toolRow
                case "group": return groupRow
                case "questions": return questionRow
                case "plan": return planRow
                case "notice": return noticeRow
                case "error": return errorRow
                case "extension": return extensionRow
                case "changes": return changesRow
                }
                return null
            }
        }
        Loader {
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.bottomMargin: 8
            active: root.row.working
            visible: active
            sourceComponent: RowLayout {
                objectName: "working-row"
                implicitHeight: 24
                spacing: 8
                StatusLed { objectName: "working-led"; led: Metal.Green; pulse: true }
                Text {
                    Layout.fillWidth: true
                    text: root.transcript ? root.transcript.workingText : ""
                    font.pixelSize: 14
                    color: ActivePalette.text_muted
                }
            }
        }
    }

    Component {
        id: userRow
        UserRow { item: root.item; row: root.row; transcript: root.transcript }
    }
    Component {
        id: delegatedRow
        DelegatedRow { item: root.item; row: root.row; transcript: root.transcript }
    }
    Component {
        id: assistantRow
        AssistantRow {
            item: root.item
            row: root.row
            blocks: root.blocks
            transcript: root.transcript
            viewport: root.ListView.view
            rowY: root.y
        }
    }
    Component {
        id: toolRow
        ToolEntry { item: root.item; entry: root.row.entry; transcript: root.transcript }
    }
    Component {
        id: groupRow
        ColumnLayout {
            spacing: 0
            WorkGroupHeader { Layout.fillWidth: true; item: root.item; row: root.row; transcript: root.transcript }
            ToolEntry {
                visible: root.row.entryShown
                Layout.fillWidth: true
                item: root.item
                entry: root.row.entry
                transcript: root.transcript
            }
        }
    }
    Component {
        id: questionRow
        QuestionRecord { item: root.item; row: root.row }
    }
    Component {
        id: planRow
        PlanBlock { item: root.item; row: root.row; blocks: root.blocks; transcript: root.transcript }
    }
    Component {
        id: noticeRow
        NoticeRow { row: root.row }
    }
    Component {
        id: errorRow
        ErrorNoticeRow { row: root.row }
    }
    Component {
        id: extensionRow
        ExtensionQuestionRow { row: root.row }
    }
    Component {
        id: changesRow
        ChangesCard { item: root.item; card: root.changes }
    }
}
