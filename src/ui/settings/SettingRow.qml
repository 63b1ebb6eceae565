import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal

// One setting row: label with its tags and reset button, description, note and lock reason, and
// its control beside it (or under it when the window is narrow). A lock covers the control.
Item {
    id: row
    property QtObject view
    property string rowId
    property string label
    property string description
    property string note
    property string control
    property string controlId
    property bool checked
    property var choices: []
    property int current: -1
    property string triggerLabel
    property var dots: []
    property bool resettable
    property string resetTooltip
    property var tags: []
    property string mixedTooltip
    property string lockReason
    property bool locked
    readonly property bool narrow: view !== null && view.narrowRows
    readonly property bool hit: view !== null && rowId.length > 0 && view.targetId === rowId

    objectName: "row-" + rowId
    implicitHeight: box.implicitHeight + 24
    height: implicitHeight

    function reportBounds() {
        if (!hit) return
        let at = row
        while (at.parent && at.objectName !== "settings-body") at = at.parent
        const p = row.mapToItem(at.parent ? at.parent : at, 0, 0)
        view.reportTargetBounds(rowId, p.x, p.y, width, height)
    }
    onHitChanged: reportBounds()
    Connections {
        target: row.hit ? row.view : null
        function onJumpTargetChanged() { row.reportBounds() }
        function onRevealFrame() { row.reportBounds() }
    }

    GridLayout {
        id: box
        x: 16
        y: 12
        width: parent.width - 32
        columns: row.narrow ? 1 : 2
        rowSpacing: 12
        columnSpacing: 32

        ColumnLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: 4
            opacity: row.locked ? 0.64 : 1

            RowLayout {
                Layout.minimumHeight: 20
                spacing: 6
                Text {
                    visible: row.label.length > 0
                    text: row.label
                    color: ActivePalette.text_primary
                    font.pixelSize: 14
                    font.weight: Font.Medium
                }
                Repeater {
                    model: row.tags
                    delegate: Rectangle {
                        required property string modelData
                        readonly property color tint: modelData === "Override" ? ActivePalette.info_text
                                                                               : ActivePalette.warning_text
                        objectName: "scope-tag-" + modelData
                        height: 18
                        width: tagRow.implicitWidth + 12
                        radius: 6
                        color: Qt.rgba(tint.r, tint.g, tint.b, ActivePalette.dark ? 0.16 : 0.10)
                        RowLayout {
                            id: tagRow
                            anchors.centerIn: parent
                            spacing: 4
                            Image {
                                source: Metal.iconSource("icons/layers.svg", parent.parent.tint)
                                sourceSize: Qt.size(11, 11)
                            }
                            Text {
                                text: modelData
                                color: parent.parent.tint
                                font.pixelSize: 11
                                font.weight: Font.Medium
                            }
                        }
                        MouseArea {
                            id: tagMouse
                            anchors.fill: parent
                            hoverEnabled: true
                            ToolTip.visible: containsMouse
                            ToolTip.delay: 600
                            ToolTip.text: modelData === "Override" ? "This project overrides the environment's value."
                                                                   : row.mixedTooltip
                        }
                    }
                }
                // Made only while the row offers it: a page of rows stays light to build.
                Loader {
                    active: row.resettable
                    visible: active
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
                Layout.fillWidth: true
                Layout.maximumWidth: 576
                wrapMode: Text.Wrap
                text: row.description
                color: ActivePalette.text_muted
                font.pixelSize: 12
                lineHeight: 18
                lineHeightMode: Text.FixedHeight
            }
            Text {
                visible: row.note.length > 0
                Layout.fillWidth: true
                topPadding: 2
                wrapMode: Text.Wrap
                text: row.note
                color: ActivePalette.text_muted
                font.pixelSize: 12
            }
            Text {
                objectName: "lock-reason"
                visible: row.lockReason.length > 0
                Layout.fillWidth: true
                topPadding: 2
                wrapMode: Text.Wrap
                text: row.lockReason
                color: ActivePalette.text_secondary
                font.pixelSize: 12
            }
        }

        Item {
            objectName: "control-" + row.rowId
            visible: row.control.length > 0
            Layout.fillWidth: row.narrow
            Layout.alignment: row.narrow ? Qt.AlignLeft : Qt.AlignRight | Qt.AlignVCenter
            implicitWidth: controls.implicitWidth
            implicitHeight: controls.implicitHeight

            RowLayout {
                id: controls
                anchors.right: row.narrow ? undefined : parent.right
                spacing: 8
                opacity: row.lockReason.length > 0 ? 0.5 : 1
                Row {
                    visible: row.control === "diff-colors"
                    spacing: 3
                    Repeater {
                        model: row.control === "diff-colors" ? row.dots : []
                        delegate: Rectangle {
                            required property string modelData
                            width: 8
                            height: 8
                            radius: 4
                            color: ActivePalette[modelData]
                        }
                    }
                }
                // Only the row's own kind of control is made.
                Loader {
                    active: row.control === "switch"
                    visible: active
                    sourceComponent: Toggle {
                        objectName: row.controlId
                        checked: row.checked
                        onToggleRequested: row.view.toggleSwitch(row.rowId)
                    }
                }
                Loader {
                    active: row.control === "select" || row.control === "diff-colors"
                    visible: active
                    sourceComponent: ChoiceDropdown {
                        objectName: row.controlId
                        choices: row.choices
                        current: row.current
                        triggerLabel: row.triggerLabel
                        onActivated: (value) => row.view.chooseOption(row.rowId, value)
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
            property real t: 0
            NumberAnimation on t { id: pulse; from: 0; to: 1; duration: 1300 }
            Connections {
                target: row.view
                function onJumpTargetChanged() { if (row.hit) pulse.restart() }
            }
        }
    }
}
