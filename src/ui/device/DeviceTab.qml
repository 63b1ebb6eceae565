import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Device

// One tab of a device panel's strip: its icon, title (or the rename input) and close button; a
// click selects it, a double click renames it, a secondary click opens its menu.
ShadowBox {
    id: tab
    required property var tabId
    required property string title
    required property bool active
    required property bool floating
    required property bool renaming
    property DevicePanel panel
    objectName: "device-tab-" + tab.tabId
    // Icon, gap, title (or the rename box), gap, close button, and the padding; the title's own
    // width never follows the tab's, so the size settles in one pass.
    width: Math.min(180, 10 + 13 + 6 + (tab.renaming ? 110 : Math.ceil(titleText.implicitWidth) + 2) + 6 + closeButton.implicitWidth + 4 + 8)
    height: 28
    radius: 9
    gradientFrom: tab.active ? ActivePalette.raised_top : (hover.hovered ? ActivePalette.hover_veil : "transparent")
    gradientTo: tab.active ? ActivePalette.raised_bottom : (hover.hovered ? ActivePalette.hover_veil : "transparent")
    shadows: tab.active ? ActivePalette.small_raised_shadow : []

    HoverHandler { id: hover }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onClicked: (mouse) => {
            if (mouse.button === Qt.RightButton) menu.popup()
            else tab.panel.select_tab(tab.tabId)
        }
        onDoubleClicked: (mouse) => { if (mouse.button === Qt.LeftButton) tab.panel.start_rename(tab.tabId) }
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 4
        spacing: 6
        Image {
            Layout.preferredWidth: 13; Layout.preferredHeight: 13
            source: Metal.iconSource(tab.floating ? "picture-in-picture-2" : "smartphone", ActivePalette.text_muted)
        }
        Text {
            id: titleText
            visible: !tab.renaming
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            text: tab.title
            elide: Text.ElideRight
            font.pointSize: 12.5 * 0.75
            color: tab.active ? ActivePalette.text_primary : ActivePalette.text_muted
        }
        TextField {
            id: rename
            objectName: "device-tab-rename"
            visible: tab.renaming
            Layout.preferredWidth: 110
            Layout.preferredHeight: 22
            font.pointSize: 12.5 * 0.75
            padding: 2
            onVisibleChanged: if (visible) { text = tab.panel.renameText; forceActiveFocus(); selectAll() }
            onAccepted: tab.panel.finish_rename(tab.tabId, text)
            onActiveFocusChanged: if (!activeFocus && visible) tab.panel.finish_rename(tab.tabId, text)
        }
        MetalButton {
            id: closeButton
            objectName: "device-tab-close-" + tab.tabId
            icon: "x"
            tooltip: "Close tab"
            size: Metal.Compact; style: Metal.Ghost
            onClicked: tab.panel.close_tab(tab.tabId)
        }
    }
    MetalMenu {
        id: menu
        objectName: "device-tab-menu"
        readonly property var labels: tab.panel ? tab.panel.tabMenuLabels() : []
        MenuItem {
            objectName: "device-tab-menu-rename"
            text: menu.labels.length > 0 ? menu.labels[0] : ""
            onTriggered: tab.panel.runTabMenu(tab.tabId, 0)
        }
        MenuItem {
            objectName: "device-tab-menu-close"
            text: menu.labels.length > 1 ? menu.labels[1] : ""
            onTriggered: tab.panel.runTabMenu(tab.tabId, 1)
        }
    }
}
