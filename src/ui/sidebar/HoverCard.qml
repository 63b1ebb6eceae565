import QtQuick
import Quorline.Metal
import Quorline.Assets

// The hover card of a thread row, from the facts the model collects when it opens.
Column {
    id: root
    property var facts: ({})
    spacing: 4
    width: Math.min(320, implicitWidth)

    component Fact: Row {
        property string icon
        property string text
        spacing: 6
        Icon { path: parent.icon; size: 12; color: ActivePalette.text_muted; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
        Text { text: parent.text; color: ActivePalette.text_secondary; font.pixelSize: 12 }
    }

    Text { text: root.facts.title || ""; color: ActivePalette.text_primary; font.pixelSize: 12; font.weight: Font.Medium
           width: Math.min(implicitWidth, 320); wrapMode: Text.Wrap }
    Row {
        spacing: 6
        CountBadge { label: root.facts.monogram || ""; index: root.facts.colorIndex || 0 }
        Text { text: root.facts.projectName || ""; color: ActivePalette.text_secondary; font.pixelSize: 12 }
    }
    Fact { icon: root.facts.remote ? "icons/server.svg" : "icons/laptop.svg"; text: root.facts.environment || "" }
    Fact { visible: !!root.facts.branch; icon: "icons/git-branch.svg"; text: root.facts.branch || "" }
    Fact { visible: !!root.facts.model; icon: "icons/sparkles.svg"; text: root.facts.model || "" }
    Fact { visible: !!root.facts.terminals; icon: "icons/terminal.svg"; text: root.facts.terminals || "" }
    Row {
        visible: root.facts.statusKind === 0 || root.facts.statusKind === 1
        spacing: 6
        readonly property color tone: root.facts.statusKind === 0 ? ActivePalette.danger_text : ActivePalette.warning_text
        Icon { path: "icons/circle-alert.svg"; size: 12; color: parent.tone }
        Text { text: root.facts.statusText || ""; color: parent.tone; font.pixelSize: 12 }
    }
    PullRequestBadge {
        visible: root.facts.prNumber !== undefined
        number: root.facts.prNumber || 0
        state: root.facts.prState || ""
    }
}
