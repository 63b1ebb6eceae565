import QtQuick
import Quorline.Metal
import Quorline.Assets
import Quorline.Sidebar
import "tones.js" as Tones

// The hover card of a thread row, from the facts the model collects when it opens.
Column {
    id: root
    property hoverFacts facts
    spacing: 4
    width: Math.min(320, implicitWidth)

    component Fact: Row {
        property string icon
        property string text
        spacing: 6
        Icon { path: parent.icon; size: 12; color: ActivePalette.text_muted; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
        Text { text: parent.text; color: ActivePalette.text_secondary; font.pixelSize: 12 }
    }

    Text { text: root.facts.title; textFormat: Text.PlainText; color: ActivePalette.text_primary; font.pixelSize: 12; font.weight: Font.Medium
           width: Math.min(implicitWidth, 320); wrapMode: Text.Wrap }
    Row {
        spacing: 6
        CountBadge { label: root.facts.monogram; index: root.facts.colorIndex }
        Text { text: root.facts.projectName; textFormat: Text.PlainText; color: ActivePalette.text_secondary; font.pixelSize: 12 }
    }
    Fact { icon: root.facts.environmentIcon; text: root.facts.environment }
    Fact { visible: root.facts.branchShown; icon: "icons/git-branch.svg"; text: root.facts.branch }
    Fact { visible: root.facts.modelShown; icon: "icons/sparkles.svg"; text: root.facts.model }
    Fact { visible: root.facts.terminalsShown; icon: "icons/terminal.svg"; text: root.facts.terminals }
    Row {
        visible: root.facts.troubleShown
        spacing: 6
        Icon { path: "icons/circle-alert.svg"; size: 12; color: Tones.color(ActivePalette, root.facts.troubleTone) }
        Text { text: root.facts.trouble; color: Tones.color(ActivePalette, root.facts.troubleTone); font.pixelSize: 12 }
    }
    PullRequestBadge { visible: root.facts.pr.shown; pr: root.facts.pr }
}
