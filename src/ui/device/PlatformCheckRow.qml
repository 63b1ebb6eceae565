import QtQuick
import QtQuick.Layouts
import Quorline.Metal

// One platform's line of the setup: usable or not, and why, on an inset well.
ShadowBox {
    id: root
    property string platformName
    property bool usable: false
    property string text
    implicitHeight: row.implicitHeight + 18
    radius: 10
    gradientFrom: ActivePalette.well_top
    gradientTo: ActivePalette.well_bottom
    shadows: ActivePalette.well_shadow
    RowLayout {
        id: row
        x: 12; y: 9
        width: parent.width - 24
        spacing: 8
        Image {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 15; Layout.preferredHeight: 15
            source: Metal.iconSource(root.usable ? "circle-check" : "circle-alert",
                                     root.usable ? ActivePalette.success : ActivePalette.text_muted)
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: 2
            Text {
                text: root.platformName
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font.pixelSize: 13; font.weight: Font.Medium
                color: ActivePalette.text_primary
            }
            Text {
                objectName: root.objectName + "-text"
                Layout.fillWidth: true
                text: root.text
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                wrapMode: Text.Wrap
                font.pointSize: 11.5 * 0.75
                lineHeight: 16; lineHeightMode: Text.FixedHeight
                color: ActivePalette.text_muted
            }
        }
    }
}
