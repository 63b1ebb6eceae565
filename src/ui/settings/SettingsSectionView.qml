import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Usage

// One section of a page: its header (none when bare), then its rows in a card, a fold, or what a
// section without rows holds.
Column {
    id: section
    required property string sectionId
    required property string title
    required property string description
    required property string kind
    required property bool foldOpen
    required property string content
    required property QtObject rows
    property QtObject view
    spacing: 10

    // The jump target's pulse, and where it was laid out, for a bare section or a header.
    component TargetOutline: Item {
        id: outline
        property string targetId
        property real radius: 10
        readonly property bool hit: targetId.length > 0 && section.view !== null && section.view.targetId === targetId
        anchors.fill: parent
        visible: hit
        function report() {
            if (!hit) return
            const p = outline.mapToItem(section.view ? outlineRoot() : null, 0, 0)
            section.view.reportTargetBounds(targetId, p.x, p.y, width, height)
        }
        function outlineRoot() {
            let at = outline
            while (at.parent && at.objectName !== "settings-body") at = at.parent
            return at.parent ? at.parent : at
        }
        onHitChanged: { report(); if (hit) pulse.restart() }
        Connections {
            target: section.view
            function onJumpTargetChanged() { if (outline.hit) { outline.report(); pulse.restart() } }
            function onRevealFrame() { outline.report() }
        }
        Rectangle {
            id: ring
            objectName: "settings-target"
            anchors.fill: parent
            radius: outline.radius
            color: "transparent"
            border.width: 2
            border.color: Qt.rgba(ActivePalette.primary_top.r, ActivePalette.primary_top.g, ActivePalette.primary_top.b, 0.7)
            opacity: 0
            property real t: 0
            NumberAnimation on t { id: pulse; from: 0; to: 1; duration: 1300; running: false }
            onTChanged: opacity = Math.pow(Math.sin(2 * Math.PI * t), 2)
        }
    }

    // Header: title (or the fold's toggle) and description.
    Item {
        visible: section.kind === "card" || section.kind === "fold"
        width: section.width
        height: visible ? headColumn.height : 0
        Column {
            id: headColumn
            width: parent.width
            spacing: 3
            Item {
                objectName: section.kind === "fold" ? "fold-" + section.sectionId : "section-" + section.sectionId
                width: parent.width
                height: 28
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 6
                    Text {
                        text: section.title
                        color: foldMouse.containsMouse ? ActivePalette.text_primary : ActivePalette.text_secondary
                        font.pixelSize: 14
                        font.weight: Font.Medium
                    }
                    Image {
                        visible: section.kind === "fold"
                        source: Metal.iconSource("icons/chevron-right.svg", ActivePalette.text_muted)
                        sourceSize: Qt.size(16, 16)
                        rotation: section.foldOpen ? 90 : 0
                    }
                    Item { Layout.fillWidth: true }
                }
                MouseArea {
                    id: foldMouse
                    anchors.fill: parent
                    enabled: section.kind === "fold"
                    hoverEnabled: enabled
                    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: section.view.toggleFold(section.sectionId)
                }
                TargetOutline { targetId: section.sectionId; radius: 10 }
            }
            Text {
                visible: section.description.length > 0
                x: 16
                width: parent.width - 32
                wrapMode: Text.Wrap
                text: section.description
                color: ActivePalette.text_muted
                font.pixelSize: 12
                lineHeight: 18
                lineHeightMode: Text.FixedHeight
            }
        }
    }

    // A bare section's own content, outlined whole by a jump.
    Item {
        visible: section.content === "appearance-colors"
        width: section.width
        height: visible ? colors.height : 0
        AppearanceColors {
            id: colors
            width: parent.width
            view: section.view
            active: section.content === "appearance-colors"
        }
        TargetOutline { targetId: section.kind === "bare" ? section.sectionId : ""; radius: 18 }
    }

    // The Usage page: the usage view, whole.
    Loader {
        active: section.content === "usage-page"
        visible: active
        width: section.width
        height: active && item ? item.implicitHeight : 0
        sourceComponent: UsagePage { width: section.width; model: section.view.usageView }
    }

    // The rows in a raised card, separated by dividers.
    Rectangle {
        visible: section.rows !== null && rowRepeater.count > 0 && (section.kind !== "fold" || section.foldOpen)
        width: section.width
        height: visible ? cardColumn.height : 0
        radius: 18
        gradient: Gradient {
            GradientStop { position: 0; color: ActivePalette.raised_top }
            GradientStop { position: 1; color: ActivePalette.raised_bottom }
        }
        Column {
            id: cardColumn
            width: parent.width
            Repeater {
                id: rowRepeater
                model: section.rows
                delegate: Column {
                    id: rowBox
                    required property int index
                    required property string rowId
                    required property string label
                    required property string description
                    required property string note
                    required property string control
                    required property string controlId
                    required property bool checked
                    required property var choices
                    required property int current
                    required property string triggerLabel
                    required property var dots
                    required property bool resettable
                    required property string resetTooltip
                    required property var tags
                    required property string mixedTooltip
                    required property string lockReason
                    required property bool locked
                    width: cardColumn.width
                    Item {
                        visible: rowBox.index > 0
                        width: parent.width
                        height: visible ? 1 : 0
                        Divider { x: 16; width: parent.width - 32 }
                    }
                    SettingRow {
                        width: parent.width
                        view: section.view
                        rowId: rowBox.rowId
                        label: rowBox.label
                        description: rowBox.description
                        note: rowBox.note
                        control: rowBox.control
                        controlId: rowBox.controlId
                        checked: rowBox.checked
                        choices: rowBox.choices
                        current: rowBox.current
                        triggerLabel: rowBox.triggerLabel
                        dots: rowBox.dots
                        resettable: rowBox.resettable
                        resetTooltip: rowBox.resetTooltip
                        tags: rowBox.tags
                        mixedTooltip: rowBox.mixedTooltip
                        lockReason: rowBox.lockReason
                        locked: rowBox.locked
                    }
                }
            }
        }
    }

    // A page not built yet.
    Text {
        objectName: "settings-placeholder"
        visible: section.kind === "placeholder"
        x: 16
        width: section.width - 32
        wrapMode: Text.Wrap
        text: visible ? section.description : ""
        color: ActivePalette.text_muted
        font.pixelSize: 13
    }
}
