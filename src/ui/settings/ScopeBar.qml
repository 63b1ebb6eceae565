import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Settings

// "Applying settings for" [project] "across"/"on" [environment]: the scope of the scoped pages.
RowLayout {
    id: bar
    property SettingsView view
    objectName: "settings-scope"
    spacing: 6

    component Monogram: Rectangle {
        property string text
        property int hue: 0
        readonly property color tint: [ActivePalette.hue_orange, ActivePalette.hue_pink, ActivePalette.hue_teal,
                                       ActivePalette.hue_purple, ActivePalette.hue_blue, ActivePalette.hue_indigo][hue]
        height: 16
        width: Math.max(20, mono.implicitWidth + 8)
        radius: 4
        color: Qt.rgba(tint.r, tint.g, tint.b, ActivePalette.dark ? 0.20 : 0.13)
        Text {
            id: mono
            anchors.centerIn: parent
            text: parent.text
            color: parent.tint
            font.family: "Geist Mono"
            font.pixelSize: 9
            font.bold: true
        }
    }

    component ScopeMenu: Popup {
        id: menu
        property QtObject entries
        property int minWidth: 220
        signal picked(int index)
        padding: 4
        margins: 8  // inside the window, cut down to what fits there
        width: Math.max(minWidth, list.implicitWidth + 8)
        implicitHeight: Math.min(420, list.implicitHeight + 8)
        background: Rectangle { radius: 14; color: ActivePalette.popover_bg; border.color: ActivePalette.divider }
        Flickable {
            anchors.fill: parent
            contentHeight: list.implicitHeight
            clip: true
            Column {
                id: list
                width: parent.width
                Repeater {
                    model: menu.entries
                    delegate: Column {
                        id: entry
                        required property int index
                        required property string label
                        required property string icon
                        required property bool ticked
                        required property bool separatorBefore
                        required property bool offline
                        required property string badge
                        required property int hue
                        width: list.width
                        Divider { visible: entry.separatorBefore; width: parent.width }
                        Rectangle {
                            objectName: menu.objectName + ":" + entry.index
                            Accessible.role: Accessible.MenuItem
                            Accessible.name: entry.label
                            width: parent.width
                            height: 30
                            radius: 10
                            color: entryMouse.containsMouse ? ActivePalette.shade_veil : "transparent"
                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: 10
                                anchors.rightMargin: 10
                                spacing: 8
                                Image {
                                    visible: entry.icon.length > 0
                                    source: visible ? Metal.iconSource(entry.icon, ActivePalette.text_secondary) : ""
                                    sourceSize: Qt.size(13, 13)
                                }
                                Monogram { visible: entry.badge.length > 0; text: entry.badge; hue: entry.hue }
                                Text {
                                    Layout.fillWidth: true
                                    text: entry.label
                                    color: ActivePalette.text_primary
                                    font.pixelSize: 13
                                }
                                Text {
                                    visible: entry.offline
                                    text: "Offline"
                                    color: ActivePalette.text_muted
                                    font.pointSize: 11.5 * 0.75
                                }
                                Image {
                                    visible: entry.ticked
                                    source: Metal.iconSource("check", ActivePalette.text_primary)
                                    sourceSize: Qt.size(14, 14)
                                }
                            }
                            MouseArea {
                                id: entryMouse
                                anchors.fill: parent
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onClicked: { menu.close(); menu.picked(entry.index) }
                            }
                        }
                    }
                }
            }
        }
    }

    Item { width: 10; height: 1 }
    Text { text: "Applying settings for"; color: ActivePalette.text_muted; font.pixelSize: 14 }
    // The monogram sits in the button's own slot, so the plain button has none at all.
    MetalButton {
        id: projectButton
        readonly property bool badged: bar.view !== null && bar.view.scopeProjectBadge.length > 0
        objectName: badged ? "" : "scope-project"
        visible: !badged
        size: Metal.Compact
        caret: true
        truncate: true
        Layout.maximumWidth: 288
        label: bar.view ? bar.view.scopeProjectLabel : ""
        selected: projectMenu.opened
        onClicked: projectMenu.opened ? projectMenu.close() : projectMenu.open()
    }
    MetalButton {
        id: badgedProjectButton
        objectName: projectButton.badged ? "scope-project" : ""
        visible: projectButton.badged
        size: Metal.Compact
        caret: true
        truncate: true
        Layout.maximumWidth: 288
        label: bar.view ? bar.view.scopeProjectLabel : ""
        selected: projectMenu.opened
        onClicked: projectMenu.opened ? projectMenu.close() : projectMenu.open()
        Monogram {
            text: bar.view ? bar.view.scopeProjectBadge : ""
            hue: bar.view ? bar.view.scopeProjectHue : 0
        }
    }
    ScopeMenu {
        id: projectMenu
        objectName: "scope-project-menu"
        parent: projectButton.badged ? badgedProjectButton : projectButton
        y: parent.height + 4
        entries: bar.view ? bar.view.scopeProjectMenu : null
        onPicked: (index) => bar.view.pickProjectScope(index)
    }
    Text {
        objectName: "scope-word"
        text: bar.view ? bar.view.scopeWord : ""
        color: ActivePalette.text_muted
        font.pixelSize: 14
    }
    MetalButton {
        id: environmentButton
        objectName: "scope-environment"
        size: Metal.Compact
        caret: true
        truncate: true
        Layout.maximumWidth: 288
        icon: bar.view ? bar.view.scopeEnvironmentIcon : ""
        label: bar.view ? bar.view.scopeEnvironmentLabel : ""
        selected: environmentMenu.opened
        onClicked: environmentMenu.opened ? environmentMenu.close() : environmentMenu.open()
    }
    ScopeMenu {
        id: environmentMenu
        objectName: "scope-environment-menu"
        parent: environmentButton
        minWidth: 240
        y: environmentButton.height + 4
        entries: bar.view ? bar.view.scopeEnvironmentMenu : null
        onPicked: (index) => bar.view.pickEnvironmentScope(index)
    }
    Item { Layout.fillWidth: true }
}
