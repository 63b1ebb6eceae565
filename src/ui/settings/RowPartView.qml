import QtQuick
import Quorline.Metal

// One part of a row's control line, drawn by its kind; its clicks go to the settings view with
// the row's id and the part's element id.
Loader {
    id: slot
    property var part: ({})
    property QtObject view
    property string rowId
    property string idSuffix
    property string rowLabel  // what the part's accessible name says
    readonly property string partId: (part && part.id ? part.id : "") + idSuffix
    readonly property string kind: part && part.kind ? part.kind : ""
    opacity: part.dimmed === true ? 0.5 : 1
    sourceComponent: kind === "switch" ? switchPart
                   : kind === "select" ? selectPart
                   : kind === "button" ? buttonPart
                   : kind === "menu-button" ? menuButtonPart
                   : kind === "stepper" ? stepperPart
                   : kind === "text" ? textPart
                   : kind === "mono" ? monoPart
                   : kind === "led" ? ledPart
                   : kind === "status" ? statusPart
                   : kind === "pill" ? pillPart
                   : kind === "dots" ? dotsPart
                   : kind === "input" ? inputPart
                   : kind === "text-area" ? textAreaPart
                   : null

    Component {
        id: switchPart
        Toggle {
            objectName: slot.partId
            Accessible.role: Accessible.CheckBox
            Accessible.name: slot.rowLabel
            Accessible.checkable: true
            Accessible.checked: checked
            Accessible.onPressAction: slot.view.toggleSwitch(slot.rowId + slot.idSuffix, slot.partId)
            Accessible.onToggleAction: slot.view.toggleSwitch(slot.rowId + slot.idSuffix, slot.partId)
            checked: slot.part.checked === true
            onToggleRequested: slot.view.toggleSwitch(slot.rowId + slot.idSuffix, slot.partId)
        }
    }
    Component {
        id: selectPart
        ChoiceDropdown {
            objectName: slot.partId
            choices: slot.part.choices
            current: slot.part.current
            triggerLabel: slot.part.label
            disabled: slot.part.disabled === true
            onActivated: (value) => slot.view.chooseOption(slot.rowId + slot.idSuffix, value, slot.partId)
        }
    }
    Component {
        id: buttonPart
        MetalButton {
            objectName: slot.partId
            size: slot.part.label.length > 0 ? Metal.Regular : Metal.Compact
            style: slot.part.label.length > 0 ? Metal.Default : Metal.Ghost
            label: slot.part.label
            icon: slot.part.icon
            tooltip: slot.part.tooltip
            disabled: slot.part.disabled === true
            onClicked: slot.view.pressButton(slot.rowId + slot.idSuffix, slot.partId)
        }
    }
    Component {
        id: menuButtonPart
        MetalButton {
            id: opener
            objectName: slot.partId
            label: slot.part.label
            icon: slot.part.icon
            caret: true
            disabled: slot.part.disabled === true
            selected: menu.opened
            onClicked: menu.opened ? menu.close() : menu.open()
            EntryMenu {
                id: menu
                objectName: "dropdown-menu:" + slot.partId
                y: opener.height + 4
                minWidth: slot.partId === "default-editor" ? 200 : 240
                entries: slot.part.menu
                onPicked: (index) => slot.view.pickMenu(slot.rowId + slot.idSuffix, slot.partId, index)
            }
        }
    }
    Component {
        id: stepperPart
        SettingsStepper {
            stepperId: slot.partId
            value: slot.part.number
            less: slot.part.less
            more: slot.part.more
            canLess: slot.part.canLess === true
            canMore: slot.part.canMore === true
            unit: slot.part.text
            onStepped: (value) => slot.view.stepTo(slot.rowId + slot.idSuffix, slot.partId, value)
        }
    }
    Component {
        id: textPart
        Text {
            objectName: slot.partId
            text: slot.part.text
            textFormat: Text.PlainText
            color: slot.part.tone === "danger" ? ActivePalette.danger_text
                 : slot.part.tone === "primary" ? ActivePalette.text_primary
                 : slot.part.tone === "secondary" ? ActivePalette.text_secondary
                 : ActivePalette.text_muted
            font.pixelSize: slot.part.size
        }
    }
    Component {
        id: monoPart
        MonoLabel { objectName: slot.partId; text: slot.part.text }
    }
    Component {
        id: ledPart
        StatusLed { objectName: slot.partId; led: slot.part.checked === true ? Metal.Green : Metal.Off }
    }
    Component {
        id: statusPart
        Row {
            objectName: slot.partId
            spacing: 6
            Image {
                anchors.verticalCenter: parent.verticalCenter
                source: Metal.iconSource("icons/loader-circle.svg", ActivePalette.text_muted)
                sourceSize: Qt.size(12, 12)
                RotationAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: slot.part.text
                color: ActivePalette.text_muted
                font.pixelSize: 12
            }
        }
    }
    Component {
        id: pillPart
        Rectangle {
            objectName: "platform-" + slot.part.label
            readonly property color tint: slot.part.checked === true ? ActivePalette.success_text : ActivePalette.text_muted
            width: pillText.implicitWidth + 14
            height: 20
            radius: 10
            color: Qt.rgba(tint.r, tint.g, tint.b, ActivePalette.dark ? 0.16 : 0.10)
            Text {
                id: pillText
                anchors.centerIn: parent
                text: slot.part.label
                color: parent.tint
                font.pixelSize: 11
                font.weight: Font.Medium
            }
        }
    }
    Component {
        id: dotsPart
        Row {
            spacing: 3
            Repeater {
                model: slot.part.choices
                delegate: Rectangle {
                    required property var modelData
                    width: 8
                    height: 8
                    radius: 4
                    color: ActivePalette[modelData.label]
                }
            }
        }
    }
    Component {
        id: inputPart
        SettingsInput {
            objectName: slot.partId
            accessibleName: slot.rowLabel
            width: slot.part.width > 0 ? slot.part.width : 288
            seeded: slot.part.text
            placeholder: slot.part.placeholder
            key: slot.part.key
            masked: slot.part.masked === true
            onCommitted: (text) => slot.view.commitText(slot.part.key, text)
        }
    }
    Component {
        id: textAreaPart
        InstructionsBox {
            objectName: slot.partId
            accessibleName: slot.rowLabel
            seeded: slot.part.text
            placeholder: slot.part.placeholder
            key: slot.part.key
            onCommitted: (text) => slot.view.commitText(slot.part.key, text)
        }
    }
}
