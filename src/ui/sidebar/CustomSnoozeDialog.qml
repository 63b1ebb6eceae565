import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Sidebar

// The custom snooze dialog around its form: date and time, or a duration from now.
Item {
    id: root
    property CustomSnoozeModel form: null
    visible: !!form
    anchors.fill: parent
    // It holds the keys while open, so Escape closes it rather than reaching the chat.
    focus: visible
    Keys.onEscapePressed: root.closed()

    Rectangle {
        anchors.fill: parent
        color: ActivePalette.dark ? "#66000000" : "#29000000"
        MouseArea { anchors.fill: parent; hoverEnabled: true; onPressed: root.closed() }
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
                choices: root.form ? root.form.modeChoices : []
                current: root.form ? root.form.mode : 0
                onActivated: (value) => root.form.mode = value
            }
            RowLayout {
                visible: !!root.form && root.form.durationShown
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text { text: "Snooze for"; font.pixelSize: 13; font.weight: Font.Medium; color: ActivePalette.text_primary }
                    RowLayout {
                        spacing: 4
                        MetalButton { objectName: "snooze-decrease"; label: "\u2212"; tooltip: "Decrease duration"; onClicked: root.form.stepAmount(-1) }
                        TextField {
                            objectName: "snooze-amount"
                            cursorDelegate: Caret {}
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
                    ChoiceDropdown {
                        objectName: "snooze-unit"
                        choices: root.form ? root.form.unitChoices : []
                        current: root.form ? root.form.unit : 1
                        onActivated: (value) => root.form.unit = value
                    }
                }
            }
            RowLayout {
                visible: !!root.form && root.form.dateShown
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text { text: "Date"; font.pixelSize: 13; font.weight: Font.Medium; color: ActivePalette.text_primary }
                    MetalButton {
                        id: dateButton
                        objectName: "snooze-date"
                        Layout.fillWidth: true
                        icon: "clock"  // the icon set has no "calendar"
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
                        cursorDelegate: Caret {}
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
                visible: !!root.form && root.form.errorShown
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

        // While the calendar is open, a press anywhere else closes it.
        MouseArea {
            anchors.fill: parent
            z: 1
            visible: calendar.visible
            onPressed: root.form.calendarOpen = false
        }

        // The calendar under the date button, over the rest of the dialog.
        PopoverSurface {
            id: calendar
            objectName: "snooze-calendar"
            visible: !!root.form && root.form.calendarShown
            // The month grid counts months from 0.
            readonly property int month: root.form ? root.form.calendarMonth - 1 : 0
            readonly property int year: root.form ? root.form.calendarYear : 2000
            onVisibleChanged: if (visible) {
                const p = dateButton.mapToItem(parent, 0, dateButton.height + 4)
                x = p.x
                y = p.y
            }
            width: 252
            z: 2
            RowLayout {
                width: parent.width
                MetalButton {
                    objectName: "snooze-calendar-previous"
                    label: "\u2039"
                    style: Metal.Ghost
                    onClicked: root.form.stepCalendar(-1)
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: root.form ? root.form.calendarTitle : ""
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: ActivePalette.text_primary
                }
                MetalButton {
                    objectName: "snooze-calendar-next"
                    label: "\u203a"
                    style: Metal.Ghost
                    onClicked: root.form.stepCalendar(1)
                }
            }
            DayOfWeekRow {
                width: parent.width
                locale: Qt.locale("en_US")
                delegate: Text {
                    required property string shortName
                    text: shortName
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: 11
                    color: ActivePalette.text_muted
                }
            }
            MonthGrid {
                objectName: "snooze-calendar-grid"
                width: parent.width
                month: calendar.month
                year: calendar.year
                locale: Qt.locale("en_US")
                delegate: Rectangle {
                    id: snoozeDay
                    required property var model
                    readonly property bool chosen: !!root.form && root.form.isChosen(model.year, model.month + 1, model.day)
                    readonly property bool allowed: !!root.form && root.form.dayAllowed(model.year, model.month + 1, model.day)
                    objectName: "snooze-day-" + model.year + "-" + (model.month + 1) + "-" + model.day
                    implicitWidth: 32
                    implicitHeight: 28
                    radius: 6
                    opacity: model.month === calendar.month ? 1 : 0.4
                    color: chosen ? ActivePalette.hover_veil : "transparent"
                    Text {
                        anchors.centerIn: parent
                        text: snoozeDay.model.day
                        font.pixelSize: 12
                        color: snoozeDay.allowed ? ActivePalette.text_primary : ActivePalette.text_muted
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: parent.allowed
                        onClicked: root.form.chooseDay(model.year, model.month + 1, model.day)
                    }
                }
            }
        }
    }
}
