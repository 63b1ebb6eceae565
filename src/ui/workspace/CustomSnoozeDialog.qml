import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Quorline.Metal

// The custom snooze dialog around its form: date and time, or a duration from now.
Item {
    id: root
    property QtObject form: null
    visible: !!form
    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: ActivePalette.dark ? "#66000000" : "#29000000"
        MouseArea { anchors.fill: parent; onPressed: root.closed() }
    }
    signal closed()

    ShadowBox {
        objectName: "custom-snooze"
        anchors.centerIn: parent
        width: 384
        height: body.implicitHeight + 40
        radius: 18
        gradientFrom: ActivePalette.raised_top
        gradientTo: ActivePalette.raised_bottom
        shadows: ActivePalette.popover_shadow
        MouseArea { anchors.fill: parent; onPressed: if (root.form) root.form.calendarOpen = false }

        ColumnLayout {
            id: body
            x: 20; y: 20
            width: parent.width - 40
            spacing: 16
            ColumnLayout {
                spacing: 4
                Text { text: "Custom snooze"; font.pixelSize: 16; font.weight: Font.DemiBold; color: ActivePalette.text_primary }
                Text { text: "Choose when snoozed threads return to your inbox."; font.pixelSize: 13; color: ActivePalette.text_muted }
            }
            SegmentedControl {
                objectName: "snooze-mode"
                choices: [{value: 0, label: "Date and time"}, {value: 1, label: "Duration"}]
                current: root.form ? root.form.mode : 0
                onActivated: (value) => root.form.mode = value
            }
            RowLayout {
                visible: root.form && root.form.mode === 1
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text { text: "Snooze for"; font.pixelSize: 13; font.weight: Font.Medium; color: ActivePalette.text_primary }
                    RowLayout {
                        spacing: 4
                        MetalButton { objectName: "snooze-decrease"; icon: "minus"; tooltip: "Decrease duration"; onClicked: root.form.stepAmount(-1) }
                        TextField {
                            objectName: "snooze-amount"
                            Layout.fillWidth: true
                            text: root.form ? root.form.amountText : ""
                            onTextEdited: root.form.amountText = text
                            font.pixelSize: 13
                            color: ActivePalette.text_primary
                            background: Rectangle { radius: height / 2; color: ActivePalette.well_top; implicitHeight: 34 }
                        }
                        MetalButton { objectName: "snooze-increase"; icon: "plus"; tooltip: "Increase duration"; onClicked: root.form.stepAmount(1) }
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text { text: "Unit"; font.pixelSize: 13; font.weight: Font.Medium; color: ActivePalette.text_primary }
                    MetalButton {
                        objectName: "snooze-unit"
                        label: root.form ? root.form.unitLabel : ""
                        caret: true
                        onClicked: root.form.unit = (root.form.unit + 1) % 3
                    }
                }
            }
            RowLayout {
                visible: root.form && root.form.mode === 0
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text { text: "Date"; font.pixelSize: 13; font.weight: Font.Medium; color: ActivePalette.text_primary }
                    MetalButton {
                        objectName: "snooze-date"
                        Layout.fillWidth: true
                        icon: "calendar"
                        label: root.form ? root.form.dateLabel : ""
                        onClicked: root.form.toggleCalendar()
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text { text: "Time"; font.pixelSize: 13; font.weight: Font.Medium; color: ActivePalette.text_primary }
                    TextField {
                        objectName: "snooze-time"
                        Layout.fillWidth: true
                        placeholderText: "HH:MM"
                        text: root.form ? root.form.timeText : ""
                        onTextEdited: root.form.timeText = text
                        font.pixelSize: 13
                        color: ActivePalette.text_primary
                        background: Rectangle { radius: height / 2; color: ActivePalette.well_top; implicitHeight: 34 }
                    }
                }
            }
            Text {
                objectName: "snooze-error"
                visible: text.length > 0
                text: root.form ? root.form.error : ""
                font.pixelSize: 13
                color: ActivePalette.danger_text
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Item { Layout.fillWidth: true }
                MetalButton { objectName: "custom-snooze-cancel"; label: "Cancel"; onClicked: root.closed() }
                MetalButton { objectName: "custom-snooze-submit"; label: "Snooze"; onClicked: root.form.submit() }
            }
        }
    }
}
