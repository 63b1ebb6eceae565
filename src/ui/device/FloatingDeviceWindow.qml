import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Quorline.Metal
import Quorline.Device

// The device panel detached over the chat column: a handle that moves it, its device view, and
// eight edges that resize it. Where it sits and every drag step are the model's; presses are
// forwarded in the window's coordinates.
ShadowBox {
    id: root
    property FloatingDevice model: null
    readonly property Item space: Window.window ? Window.window.contentItem : null
    // The slot it floats in (its loader's parent): the chat column.
    readonly property Item area: parent ? parent.parent : null
    visible: !!model && model.shown
    x: model ? model.x : 0
    y: model ? model.y : 0
    width: model ? model.width : 0
    height: model ? model.height : 0
    radius: 16
    gradientFrom: ActivePalette.raised_top
    gradientTo: ActivePalette.raised_bottom
    shadows: ActivePalette.panel_shadow
    // Assistive technology meets it as a pane named for its device.
    Accessible.role: Accessible.Pane
    Accessible.name: model ? model.title : ""

    // The area it may go in: the chat column its slot fills, in the window's coordinates.
    function measure() {
        if (!model || !area || !space) return
        const p = area.mapToItem(space, 0, 0)
        model.setContentArea(p.x, p.y, area.width, area.height)
    }
    Component.onCompleted: measure()
    Connections {
        target: root.model
        function onLayoutChanged() { root.measure() }
    }
    Connections {
        target: root.area
        function onWidthChanged() { root.measure() }
        function onHeightChanged() { root.measure() }
    }

    function at(item, mouse) { return item.mapToItem(root.space, mouse.x, mouse.y) }

    function press(item, kind, mouse) { const p = at(item, mouse); model.startDrag(kind, p.x, p.y) }
    function move(item, mouse) { const p = at(item, mouse); model.pointerMoved(p.x, p.y) }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            objectName: "device-float-handle"
            Layout.fillWidth: true
            Layout.preferredHeight: 34
            MouseArea {
                id: handle
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton
                preventStealing: true
                cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                onPressed: (mouse) => root.press(handle, 0, mouse)
                onPositionChanged: (mouse) => { if (pressed) root.move(handle, mouse) }
                onReleased: root.model.pointerReleased()
                onCanceled: root.model.pointerReleased()
            }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 4
                spacing: 6
                Image { Layout.preferredWidth: 14; Layout.preferredHeight: 14; source: Metal.iconSource("grip-horizontal", ActivePalette.text_muted) }
                Text {
                    objectName: "device-float-title"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    text: root.model ? root.model.title : ""
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: ActivePalette.text_secondary
                }
                MetalButton {
                    objectName: "device-float-dock"
                    icon: "panel-right-open"
                    tooltip: "Open in right panel"
                    style: Metal.Ghost
                    size: Metal.Small
                    onClicked: root.model.dock()
                }
                MetalButton {
                    objectName: "device-float-close"
                    icon: "x"
                    tooltip: "Close floating device"
                    style: Metal.Ghost
                    size: Metal.Small
                    onClicked: root.model.close()
                }
            }
        }
        // The floating tab's device view.
        Rectangle {
            objectName: "device-float-body"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 0
            Layout.leftMargin: 6
            Layout.rightMargin: 6
            Layout.bottomMargin: 6
            radius: 11
            clip: true
            gradient: Gradient {
                GradientStop { position: 0; color: ActivePalette.well_top }
                GradientStop { position: 1; color: ActivePalette.well_bottom }
            }
            Loader {
                id: floatView
                anchors.fill: parent
                active: !!root.model && !!root.model.view
                source: active ? root.model.view.component : ""
            }
            Binding {
                target: floatView.item
                property: "view"
                value: root.model && root.model.view ? root.model.view.content : null
                when: floatView.item !== null
            }
        }
    }
    // The eight resize edges: id, drag kind, place and cursor.
    Repeater {
        model: [
            { id: "device-float-left", kind: 1, cursor: Qt.SizeHorCursor },
            { id: "device-float-right", kind: 2, cursor: Qt.SizeHorCursor },
            { id: "device-float-top", kind: 3, cursor: Qt.SizeVerCursor },
            { id: "device-float-bottom", kind: 4, cursor: Qt.SizeVerCursor },
            { id: "device-float-tl", kind: 5, cursor: Qt.SizeFDiagCursor },
            { id: "device-float-tr", kind: 6, cursor: Qt.SizeBDiagCursor },
            { id: "device-float-bl", kind: 7, cursor: Qt.SizeBDiagCursor },
            { id: "device-float-br", kind: 8, cursor: Qt.SizeFDiagCursor }
        ]
        delegate: MouseArea {
            id: edge
            required property var modelData
            readonly property int kind: modelData.kind
            readonly property bool corner: kind >= 5
            readonly property bool leftSide: kind === 1 || kind === 5 || kind === 7
            readonly property bool rightSide: kind === 2 || kind === 6 || kind === 8
            readonly property bool topSide: kind === 3 || kind === 5 || kind === 6
            readonly property bool bottomSide: kind === 4 || kind === 7 || kind === 8
            objectName: modelData.id
            x: leftSide ? -3 : rightSide ? root.width - (corner ? 9 : 3) : 12
            y: topSide ? -3 : bottomSide ? root.height - (corner ? 9 : 3) : 12
            width: corner ? 12 : (leftSide || rightSide) ? 6 : root.width - 24
            height: corner ? 12 : (topSide || bottomSide) ? 6 : root.height - 24
            acceptedButtons: Qt.LeftButton
            preventStealing: true
            cursorShape: modelData.cursor
            onPressed: (mouse) => root.press(edge, kind, mouse)
            onPositionChanged: (mouse) => { if (pressed) root.move(edge, mouse) }
            onReleased: root.model.pointerReleased()
            onCanceled: root.model.pointerReleased()
        }
    }
}
