import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Surfaces
import Quorline.Toolkit
import Quorline.Workspace

// The right panel's list of surfaces with their one-letter keys.
PanelCard {
    id: root
    KeyContext.name: "SurfacePicker"
    readonly property SurfacePickerModel picker: model as SurfacePickerModel
    // The picker takes the letter keys while it shows.
    focus: visible
    onVisibleChanged: if (visible) forceActiveFocus()
    Component.onCompleted: if (visible) forceActiveFocus()
    Keys.onPressed: (event) => {
        const key = event.key === Qt.Key_Escape ? "escape" : event.text
        if (root.picker.key(key, event.modifiers)) event.accepted = true
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 2
        Text {
            Layout.fillWidth: true
            Layout.bottomMargin: 14
            horizontalAlignment: Text.AlignHCenter
            text: "Open a surface"
            font.pixelSize: 14
            font.weight: Font.Medium
            color: ActivePalette.text_primary
        }
        Repeater {
            model: root.picker ? root.picker.rows : []
            delegate: Rectangle {
                id: row
                required property surfaceRowView modelData
                objectName: "surface-" + modelData.label
                readonly property bool active: modelData.active
                Layout.fillWidth: true
                height: 31
                radius: 8
                color: active && area.containsMouse ? ActivePalette.hover_veil : "transparent"
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    spacing: 10
                    Image {
                        Layout.preferredWidth: 16; Layout.preferredHeight: 16
                        source: Metal.iconSource(row.modelData.icon,
                                                 row.active ? ActivePalette.text_secondary : ActivePalette.text_muted)
                    }
                    Text {
                        Layout.fillWidth: true
                        text: row.modelData.label
                        font.pointSize: 13.5 * 0.75
                        color: row.active ? ActivePalette.text_primary : ActivePalette.text_muted
                    }
                    Rectangle {
                        Layout.minimumWidth: 18
                        implicitWidth: keyText.implicitWidth + 10
                        height: 18
                        radius: 4
                        color: ActivePalette.hover_veil
                        Text {
                            id: keyText
                            anchors.centerIn: parent
                            text: row.modelData.key
                            font.family: "Geist Mono"
                            font.pointSize: 10.5 * 0.75
                            color: ActivePalette.text_muted
                        }
                    }
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    enabled: row.active
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.picker.open(row.modelData.surface)
                }
            }
        }
    }
}
