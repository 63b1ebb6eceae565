import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Assets
import Quorline.Sidebar
import "tones.js" as Tones

// The header of a group of the grouped list: chevron or status light, the representative's
// badge and name, and at the right the remote marker or (under the pointer) the new-thread
// control. A click collapses or opens the group; a right click opens the project menu. What it
// shows is the row's (`GroupRowView`).
Item {
    id: root
    property SidebarModel sidebar
    required property groupRowView group
    readonly property bool hovered: hover.hovered
    readonly property groupLook look: hovered ? root.group.hover : root.group.rest
    HoverHandler { id: hover }
    // Waiting in the list's pool: hidden, its menus closed, answering to no name until reused.
    property bool pooled: false
    ListView.onPooled: {
        pooled = true
        if (projectMenu.item) (projectMenu.item as LegacyProjectMenu).close()
        if (newThreadMenu.item) (newThreadMenu.item as Menu).close()
    }
    ListView.onReused: pooled = false
    enabled: !pooled

    objectName: pooled ? "" : "legacy-group-" + root.group.group
    width: ListView.view ? ListView.view.width : 260
    height: 32

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Tones.color(ActivePalette, root.look.face)
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onClicked: (m) => {
            if (m.button === Qt.RightButton) projectMenu.take({model: root.sidebar.projects}).openFor(root.group.group)
            else root.sidebar.groups.toggleGroup(root.group.group)
        }
    }

    Row {
        x: 8
        width: parent.width - 12
        height: parent.height
        spacing: 8
        Item {
            width: 14; height: 14
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            Icon {
                anchors.centerIn: parent
                visible: root.look.chevronShown
                size: 14
                color: ActivePalette.text_muted
                path: root.group.chevronIcon
            }
            StatusLed {
                objectName: "group-status-" + root.group.group
                anchors.centerIn: parent
                visible: root.look.lightShown
                led: root.group.led
                pulse: root.group.pulse && root.enabled  // not while the header waits in the pool
            }
        }
        CountBadge { label: root.group.monogram; index: root.group.colorIndex
                     anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
        Text {
            id: name
            text: root.group.title
            textFormat: Text.PlainText
            width: Math.min(implicitWidth, parent.width - 14 - 28 - count.width - 22 - 40)
            elide: Text.ElideRight
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Qt.alpha(ActivePalette.text_primary, 0.9)
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        }
        Text {
            id: count
            visible: root.group.detailShown
            text: root.group.detail
            font.pixelSize: 10
            color: ActivePalette.text_muted
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        }
    }
    Item {
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(22, newThread.implicitWidth); height: 22
        Icon {
            objectName: "group-remote-" + root.group.group
            anchors.centerIn: parent
            visible: root.look.remoteShown
            path: "icons/server.svg"
            size: 13
            color: ActivePalette.text_muted
            ToolTip.visible: remoteHover.hovered
            ToolTip.text: root.group.machine
            HoverHandler { id: remoteHover }
        }
        MetalButton {
            id: newThread
            objectName: "group-new-thread-" + root.group.group
            anchors.centerIn: parent
            visible: root.look.newThreadShown
            size: Metal.Small
            icon: "square-pen"
            tooltip: root.sidebar ? root.sidebar.groups.newThreadTooltip : ""
            onClicked: {
                // A group of one project starts its thread at once; a bigger one asks where.
                newThreadMenu.wanted = true
                const menu = newThreadMenu.item
                menu.choices = root.sidebar.groups.groupNewThread(root.group.group)
                if (menu.choices.length > 0) menu.popup()
            }
        }
    }
    // Both menus are made when first opened: a list holds many headers.
    PartLoader { id: projectMenu; part: Qt.resolvedUrl("LegacyProjectMenu.qml") }
    LateLoader { id: newThreadMenu; sourceComponent: Component { MetalMenu {
        id: menu
        objectName: "group-new-thread-menu-" + root.group.group
        property list<projectChoice> choices
        Instantiator {
            model: menu.choices
            delegate: MenuItem {
                required property projectChoice modelData
                text: modelData.label
                onTriggered: root.sidebar.groups.newThreadInProject(modelData.project)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    } } }
}
