import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Assets

// One palette row with the header of its group above it when it opens a run of that group.
Column {
    id: row
    required property int index
    required property string header
    required property bool firstHeader
    required property string icon
    required property string iconTint
    required property string monogram
    required property int hue
    required property string label
    required property string labelSuffix
    required property string detail
    required property string detailIcon
    required property string caption
    required property string badge
    required property string shortcut
    required property string hint
    required property bool actionable
    required property bool opensPage
    property bool highlighted: false
    property color badgeTextColor: ActivePalette.text_muted
    signal clicked()

    Text {
        visible: row.header.length > 0
        width: row.width
        leftPadding: 10
        rightPadding: 10
        topPadding: row.firstHeader ? 4 : 10
        bottomPadding: 4
        text: row.header
        font.family: "Geist Mono"
        font.pointSize: 9.5 * 0.75
        lineHeight: 12
        lineHeightMode: Text.FixedHeight
        color: ActivePalette.text_caption
    }

    Rectangle {
        objectName: "palette-row" + row.index
        width: row.width
        implicitHeight: Math.max(36, line.implicitHeight + 12)
        height: implicitHeight
        radius: 10
        color: row.actionable && (row.highlighted || hover.hovered) ? ActivePalette.hover_veil : "transparent"

        HoverHandler { id: hover; cursorShape: row.actionable ? Qt.PointingHandCursor : Qt.ArrowCursor }
        MouseArea { anchors.fill: parent; onClicked: row.clicked() }

        RowLayout {
            id: line
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            spacing: 10

            Item {
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                CountBadge {
                    visible: row.monogram.length > 0
                    anchors.centerIn: parent
                    label: row.monogram
                    index: row.hue
                }
                Icon {
                    visible: row.monogram.length === 0 && row.icon.length > 0
                    anchors.centerIn: parent
                    name: row.icon
                    size: 16
                    color: row.iconTint.length > 0 ? row.iconTint : ActivePalette.text_soft
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                spacing: 1
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Text {
                        text: row.label
                        font.pointSize: 13.5 * 0.75
                        color: row.actionable ? ActivePalette.text_primary : ActivePalette.text_secondary
                    }
                    Text {
                        visible: row.labelSuffix.length > 0
                        Layout.fillWidth: true
                        text: row.labelSuffix
                        elide: Text.ElideRight
                        font.pointSize: 13.5 * 0.75
                        font.weight: 600
                        color: row.actionable ? ActivePalette.text_primary : ActivePalette.text_secondary
                    }
                    Item { Layout.fillWidth: row.labelSuffix.length === 0 }
                }
                RowLayout {
                    visible: row.detail.length > 0
                    Layout.fillWidth: true
                    spacing: 4
                    Icon {
                        visible: row.detailIcon.length > 0
                        name: row.detailIcon
                        size: 12
                        color: ActivePalette.text_muted
                    }
                    Text {
                        Layout.fillWidth: true
                        text: row.detail
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        color: ActivePalette.text_muted
                    }
                }
            }
            MonoPill { visible: row.caption.length > 0; caption: row.caption }
            Rectangle {
                visible: row.badge.length > 0
                implicitWidth: badgeText.implicitWidth + 12
                implicitHeight: badgeText.implicitHeight + 2
                radius: 5
                color: Qt.rgba(0.961, 0.749, 0.333, 0.14)
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: row.badge
                    font.pixelSize: 11
                    color: row.badgeTextColor
                }
            }
            Text {
                visible: row.hint.length > 0
                Layout.minimumWidth: 48
                horizontalAlignment: Text.AlignRight
                text: row.hint
                font.pixelSize: 12
                color: ActivePalette.text_muted
            }
            Keycap { visible: row.shortcut.length > 0; label: row.shortcut }
            Icon {
                visible: row.opensPage
                name: "chevron-right"
                size: 16
                color: ActivePalette.text_muted
            }
        }
    }
}
