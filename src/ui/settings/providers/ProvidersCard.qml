import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Settings

// The Providers section's card: the instances on the left (on top when narrow), the page of the
// selected one beside them; and the add-provider wizard above the window while it is open.
Rectangle {
    id: root
    property ProvidersPage page
    readonly property bool wide: width >= 768
    implicitHeight: wide ? Math.max(512, Math.max(list.implicitHeight, pane.implicitHeight))
                         : list.implicitHeight + 1 + pane.implicitHeight
    height: implicitHeight
    radius: 18
    gradient: Gradient {
        GradientStop { position: 0; color: ActivePalette.raised_top }
        GradientStop { position: 1; color: ActivePalette.raised_bottom }
    }
    Binding { target: root.page; property: "palette"; value: ActivePalette; when: root.page !== null }

    Rectangle {
        id: list
        objectName: "provider-list"
        width: root.wide ? 272 : root.width
        height: root.wide ? root.height : implicitHeight
        implicitHeight: listColumn.implicitHeight + 16
        radius: 18
        color: ActivePalette.surface_sunken
        Column {
            id: listColumn
            x: 8
            y: 8
            width: parent.width - 16
            spacing: 2
            Repeater {
                model: root.page ? root.page.instances : null
                delegate: ProviderListRow { width: listColumn.width; page: root.page }
            }
            Rectangle {
                objectName: "add-provider-row"
                Accessible.role: Accessible.Button
                Accessible.name: "Add provider"
                Accessible.onPressAction: root.page.openWizard()
                width: listColumn.width
                height: 48
                radius: 12
                color: addMouse.containsMouse ? ActivePalette.hover_veil : "transparent"
                Row {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        source: Metal.iconSource("icons/plus.svg", ActivePalette.text_secondary)
                        sourceSize: Qt.size(14, 14)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Add provider"
                        color: ActivePalette.text_secondary
                        font.pointSize: 13.5 * 0.75
                    }
                }
                MouseArea {
                    id: addMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.page.openWizard()
                }
            }
        }
    }
    Rectangle {
        x: root.wide ? list.width : 0
        y: root.wide ? 0 : list.height
        width: root.wide ? 1 : root.width
        height: root.wide ? root.height : 1
        color: ActivePalette.divider
    }
    Item {
        id: pane
        x: root.wide ? list.width + 1 : 0
        y: root.wide ? 0 : list.height + 1
        width: root.width - x
        implicitHeight: instance.visible ? instance.implicitHeight : empty.implicitHeight
        Text {
            id: empty
            objectName: "no-providers"
            visible: root.page === null || !root.page.hasSelection
            padding: 18
            text: "No providers."
            color: ActivePalette.text_muted
            font.pixelSize: 13
        }
        ProviderInstanceView {
            id: instance
            visible: root.page !== null && root.page.hasSelection
            width: pane.width
            page: root.page
        }
    }

    ProviderWizard {
        page: root.page
    }
}
