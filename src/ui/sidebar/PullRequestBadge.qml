import QtQuick
import Quorline.Metal
import Quorline.Assets

// "#12" with the request's icon, coloured by its state (compared exactly).
Row {
    id: root
    property var number: 0
    property string state: ""
    readonly property color tone: state === "DRAFT" ? ActivePalette.text_muted
                                : state === "MERGED" ? ActivePalette.info_text
                                : state === "CLOSED" ? ActivePalette.danger_text : ActivePalette.success_text
    spacing: 3
    Icon {
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        size: 12
        color: root.tone
        path: root.state === "DRAFT" ? "icons/git-pull-request-draft.svg"
            : root.state === "MERGED" ? "icons/git-merge.svg"
            : root.state === "CLOSED" ? "icons/git-pull-request-closed.svg" : "icons/git-pull-request-arrow.svg"
    }
    Text { text: "#" + root.number; color: root.tone; font.pixelSize: 12 }
}
