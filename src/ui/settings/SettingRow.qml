import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Settings

// One setting row: label with its tags and reset button, description, note and lock reason, and
// its control line beside it (or under it when the window is narrow), then an optional footer.
// A lock covers the control line. Laid out by hand: rows are many, and a page switch re-binds
// the rows it already has.
Item {
    id: row
    property SettingsView view
    property string rowId
    property string rowKind: "row"
    property string label
    property string description
    property string note
    property string leadingIcon
    property int leadingSize: 14
    property string leadingTone: "muted"
    property string lineTone: "muted"
    property bool holdsRow  // a line as tall as a row with a one-line description
    property RowPartList partList  // the control line's parts
    property var noteParts: []
    property var footer: []
    property bool resettable
    property string resetTooltip
    property var tags: []
    property string mixedTooltip
    property string lockReason
    property bool locked
    property string idSuffix  // ":" and the row's index on the page, for an indexed row
    readonly property bool narrow: view !== null && view.narrowRows
    readonly property bool hit: view !== null && rowId.length > 0 && view.targetId === rowId
    readonly property bool isLine: rowKind === "line"
    readonly property bool hasFooter: footer.length > 0
    readonly property int partCount: partList ? partList.count : 0
    readonly property bool hasControl: partCount > 0
    readonly property real bodyHeight: narrow ? labels.height + (hasControl ? 12 + controls.height : 0)
                                              : Math.max(labels.height, hasControl ? controls.height : 0)

    function toneColor(tone) {
        return tone === "danger" ? ActivePalette.danger_text
             : tone === "primary" ? ActivePalette.text_primary
             : tone === "secondary" ? ActivePalette.text_secondary
             : ActivePalette.text_muted
    }

    objectName: "row-" + rowId
    // A Loader left unsized takes its item's size; sized, it would size the item to itself.
    implicitHeight: isLine ? (lineText.item ? (lineText.item as Item).height : 0)
                           : 12 + bodyHeight + (hasFooter ? 4 + (footerBox.item ? (footerBox.item as Item).height : 0) : 12)
    height: implicitHeight

    function reportBounds() {
        if (!hit) return
        let at = row
        while (at.parent && at.objectName !== "settings-body") at = at.parent
        const p = row.mapToItem(at, 0, 0)
        view.reportTargetBounds(rowId, p.x, p.y, width, height)
    }
    onHitChanged: reportBounds()
    Connections {
        target: row.hit ? row.view : null
        function onJumpTargetChanged() { row.reportBounds() }
        function onRevealFrame() { row.reportBounds() }
    }

    // A line of text in the card (a placeholder, a failure).
    Loader {
        id: lineText
        active: row.isLine
        visible: active
        width: row.width
        sourceComponent: Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            width: row.width
            leftPadding: 16
            rightPadding: 16
            topPadding: row.lineTone === "danger" ? 8 : 18
            bottomPadding: topPadding
            // 12 above and below a 20 px title and an 18 px description line, 4 apart.
            height: row.holdsRow ? Math.max(implicitHeight, 12 + 20 + 4 + 18 + 12) : implicitHeight
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: row.label
            color: row.toneColor(row.lineTone)
            font.pointSize: (row.lineTone === "danger" ? 11.5 : 13) * 0.75
        }
    }

    Column {
        id: labels
        visible: !row.isLine
        x: 16
        y: 12 + (row.narrow ? 0 : (row.bodyHeight - height) / 2)
        width: row.narrow || !row.hasControl ? row.width - 32 : row.width - 32 - 32 - controls.width
        spacing: 4
        opacity: row.locked ? 0.64 : 1

        Row {
            id: titleLine
            height: Math.max(20, implicitHeight)
            spacing: 6
            Loader {
                active: row.leadingIcon.length > 0
                visible: active
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: Image {
                    source: Metal.iconSource(row.leadingIcon, row.toneColor(row.leadingTone))
                    sourceSize: Qt.size(row.leadingSize, row.leadingSize)
                }
            }
            Text {
                visible: row.label.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: row.isLine ? "" : row.label
                textFormat: Text.PlainText
                color: ActivePalette.text_primary
                font.pixelSize: 14
                font.weight: Font.Medium
            }
            Repeater {
                model: row.tags.length > 0 ? row.tags : 0
                delegate: Rectangle {
                    id: scopeTag
                    required property string modelData
                    readonly property color tint: modelData === "Override" ? ActivePalette.info_text
                                                                           : ActivePalette.warning_text
                    objectName: "scope-tag-" + modelData
                    anchors.verticalCenter: parent.verticalCenter
                    height: 18
                    width: tagIcon.width + tagText.implicitWidth + 4 + 12
                    radius: 6
                    color: Qt.rgba(tint.r, tint.g, tint.b, ActivePalette.dark ? 0.16 : 0.10)
                    Image {
                        id: tagIcon
                        x: 6
                        anchors.verticalCenter: parent.verticalCenter
                        source: Metal.iconSource("icons/layers.svg", parent.tint)
                        sourceSize: Qt.size(11, 11)
                    }
                    Text {
                        id: tagText
                        x: tagIcon.x + tagIcon.width + 4
                        anchors.verticalCenter: parent.verticalCenter
                        text: scopeTag.modelData
                        color: parent.tint
                        font.pixelSize: 11
                        font.weight: Font.Medium
                    }
                    MouseArea {
                        anchors.fill: parent
                        hoverEnabled: true
                        ToolTip.visible: containsMouse
                        ToolTip.delay: 600
                        ToolTip.text: scopeTag.modelData === "Override" ? "This project overrides the environment's value."
                                                               : row.mixedTooltip
                    }
                }
            }
            // Made the first time the row offers it, so a page of rows stays light to build; then
            // kept and hidden while not offered, so a click that offers it again makes nothing.
            Loader {
                property bool made: false
                active: row.resettable || made
                visible: row.resettable
                onLoaded: made = true
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: Rectangle {
                    objectName: "reset-" + row.label
                    Accessible.role: Accessible.Button
                    Accessible.name: "Reset " + row.label
                    Accessible.onPressAction: row.view.resetRow(row.rowId)
                    width: 20
                    height: 20
                    radius: 10
                    color: resetMouse.containsMouse ? ActivePalette.hover_veil : "transparent"
                    Image {
                        anchors.centerIn: parent
                        source: Metal.iconSource("icons/undo-2.svg",
                                                 resetMouse.containsMouse ? ActivePalette.text_primary : ActivePalette.text_muted)
                        sourceSize: Qt.size(12, 12)
                    }
                    MouseArea {
                        id: resetMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: row.view.resetRow(row.rowId)
                        ToolTip.visible: containsMouse
                        ToolTip.delay: 600
                        ToolTip.text: row.resetTooltip
                    }
                }
            }
        }
        Text {
            visible: row.description.length > 0
            width: Math.min(576, labels.width)
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: row.description
            color: ActivePalette.text_muted
            font.pixelSize: 12
            lineHeight: 18
            lineHeightMode: Text.FixedHeight
        }
        // A row's status line is read out: it changes with what the user does.
        Loader {
            active: row.note.length > 0
            visible: active
            width: labels.width
            sourceComponent: Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                width: labels.width
                topPadding: 2
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: row.note
                color: ActivePalette.text_muted
                font.pixelSize: 12
                lineHeight: 17
                lineHeightMode: Text.FixedHeight
            }
        }
        Loader {
            active: row.noteParts.length > 0
            visible: active
            sourceComponent: Row {
                topPadding: 2
                spacing: 20
                Repeater {
                    model: row.noteParts.length
                    delegate: RowPartView {
                        required property int index
                        part: row.noteParts[index]
                        view: row.view
                        rowId: row.rowId
                        idSuffix: row.idSuffix
                        rowLabel: row.label
                    }
                }
            }
        }
        Loader {
            active: row.lockReason.length > 0
            visible: active
            width: labels.width
            sourceComponent: Text {
                objectName: "lock-reason"
                width: labels.width
                topPadding: 2
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: row.lockReason
                color: ActivePalette.text_secondary
                font.pixelSize: 12
                lineHeight: 17
                lineHeightMode: Text.FixedHeight
            }
        }
    }

    Item {
        id: controls
        objectName: "control-" + row.rowId
        visible: row.hasControl && !row.isLine
        x: row.narrow ? 16 : row.width - 16 - width
        y: row.narrow ? 12 + labels.height + 12 : 12 + (row.bodyHeight - height) / 2
        width: line.width
        height: line.height

        Row {
            id: line
            spacing: 8
            opacity: row.lockReason.length > 0 ? 0.5 : 1
            // A count, not the list: each part's object stays while the row does and changes in
            // place, so a click re-evaluates only what reads the field that changed.
            Repeater {
                model: row.isLine ? 0 : row.partCount
                delegate: RowPartView {
                    required property int index
                    anchors.verticalCenter: parent.verticalCenter
                    part: row.partList.at(index)
                    view: row.view
                    rowId: row.rowId
                    idSuffix: row.idSuffix
                    rowLabel: row.label
                }
            }
        }
        // The lock takes every click before the control sees it.
        Loader {
            anchors.fill: parent
            active: row.lockReason.length > 0
            sourceComponent: MouseArea {
                objectName: "locked"
                hoverEnabled: true
                acceptedButtons: Qt.AllButtons
                cursorShape: Qt.ForbiddenCursor
            }
        }
    }

    // The footer: a full-width block under the row (the instructions fields).
    Loader {
        id: footerBox
        active: row.hasFooter && !row.isLine
        visible: active
        x: 16
        y: 12 + row.bodyHeight + 4
        width: row.width - 32
        sourceComponent: Item {
            width: footerBox.width
            height: footerPart.height + 10 + 8
            RowPartView {
                id: footerPart
                y: 10
                width: parent.width
                part: row.footer[0]
                view: row.view
                rowId: row.rowId
                idSuffix: row.idSuffix
                rowLabel: row.label
            }
        }
    }

    // The jump target's pulse: twice, then gone; made only on the target.
    Loader {
        anchors.fill: parent
        active: row.hit
        sourceComponent: Rectangle {
            objectName: "settings-target"
            radius: 12
            color: "transparent"
            border.width: 2
            border.color: Qt.rgba(ActivePalette.primary_top.r, ActivePalette.primary_top.g, ActivePalette.primary_top.b, 0.7)
            opacity: Math.pow(Math.sin(2 * Math.PI * t), 2)
            property real t  // 0, then the animation's
            NumberAnimation on t { id: pulse; from: 0; to: 1; duration: 1300 }
            Connections {
                target: row.view
                function onJumpTargetChanged() { if (row.hit) pulse.restart() }
            }
        }
    }
}
