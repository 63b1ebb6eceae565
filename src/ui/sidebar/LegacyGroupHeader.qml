import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Assets

// The header of a group of the grouped list: chevron or status light, the representative's
// badge and name, and at the right the remote marker or (under the pointer) the new-thread
// control. A click collapses or opens the group; a right click opens the project menu.
Item {
    id: root
    property QtObject sidebar
    property var source
    readonly property var rd: source ? source : ({ hitIndex: 0, title: "", monogram: "", colorIndex: 0, detail: "",
        open: true, badge: false, led: 3, accent: false, remote: false, machine: "", button: false })
    readonly property int group: rd.hitIndex
    readonly property bool hovered: hover.hovered
    HoverHandler { id: hover }

    objectName: "legacy-group-" + group
    height: 32

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: root.hovered ? ActivePalette.hover_veil : "transparent"
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onClicked: (m) => {
            if (m.button === Qt.RightButton) projectMenu.openFor(root.group)
            else root.sidebar.toggleGroup(root.group)
        }
    }

    Row {
        x: 8
        width: parent.width - 12
        height: parent.height
        spacing: 8
        Item {
            width: 14; height: 14
            anchors.verticalCenter: parent.verticalCenter
            Icon {
                anchors.centerIn: parent
                visible: !root.rd.badge || root.hovered
                size: 14
                color: ActivePalette.text_muted
                path: root.rd.open ? "icons/chevron-down.svg" : "icons/chevron-right.svg"
            }
            StatusLed {
                objectName: "group-status-" + root.group
                anchors.centerIn: parent
                visible: root.rd.badge && !root.hovered
                led: root.rd.led
                pulse: root.rd.accent
            }
        }
        CountBadge { label: root.rd.monogram; index: root.rd.colorIndex; anchors.verticalCenter: parent.verticalCenter }
        Text {
            id: name
            text: root.rd.title
            width: Math.min(implicitWidth, parent.width - 14 - 28 - count.width - 22 - 40)
            elide: Text.ElideRight
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Qt.alpha(ActivePalette.text_primary, 0.9)
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: count
            visible: text.length > 0
            text: root.rd.detail
            font.pixelSize: 10
            color: ActivePalette.text_muted
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Item {
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(22, newThread.implicitWidth); height: 22
        Icon {
            objectName: "group-remote-" + root.group
            anchors.centerIn: parent
            visible: root.rd.remote && !root.hovered
            path: "icons/server.svg"
            size: 13
            color: ActivePalette.text_muted
            ToolTip.visible: remoteHover.hovered
            ToolTip.text: root.rd.machine
            HoverHandler { id: remoteHover }
        }
        MetalButton {
            id: newThread
            objectName: "group-new-thread-" + root.group
            anchors.centerIn: parent
            visible: root.hovered
            size: Metal.Small
            icon: "square-pen"
            tooltip: "New thread (Ctrl+N)"
            onClicked: {
                const choices = root.sidebar.groupNewThread(root.group)
                if (choices.length > 0) { newThreadMenu.choices = choices; newThreadMenu.popup() }
            }
        }
    }
    LegacyProjectMenu { id: projectMenu; sidebar: root.sidebar }
    Menu {
        id: newThreadMenu
        objectName: "group-new-thread-menu-" + root.group
        property var choices: []
        Instantiator {
            model: newThreadMenu.choices
            delegate: MenuItem {
                required property var modelData
                text: modelData.label
                onTriggered: root.sidebar.newThreadInProject(modelData.project)
            }
            onObjectAdded: (index, object) => newThreadMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => newThreadMenu.removeItem(object)
        }
    }
}
