import QtQuick
import QtQuick.Layouts
import Quorline.Metal

// One Claude account of the Limits tab: its name and plan, then a row per limit window with its
// gauge, the share used, "Active" and when it resets.
Column {
    id: root
    required property var modelData
    required property int index
    readonly property var card: modelData
    objectName: Metal.indexedId("usage-limit-group", index)
    spacing: 10

    Row {
        leftPadding: 4
        rightPadding: 4
        spacing: 8
        Text {
            text: root.card.title
            font.pixelSize: 14
            font.weight: Font.Medium
            color: ActivePalette.text_secondary
        }
        MonoPill {
            visible: root.card.subtitle !== ""
            anchors.verticalCenter: parent.verticalCenter
            caption: root.card.subtitle
        }
    }
    UsageCard {
        width: root.width
        UsageNote {
            visible: root.card.rows.length === 0
            width: parent.width
            note: "This account reports no limits."
        }
        Repeater {
            model: root.card.rows
            Column {
                id: usageLimitRow
                required property var modelData
                required property int index
                objectName: Metal.indexedId("usage-limit-row", index)
                width: parent.width
                topPadding: 14
                bottomPadding: 14
                spacing: 9
                RowLayout {
                    x: 18
                    width: parent.width - 36
                    spacing: 8
                    Text { text: usageLimitRow.modelData.label; font.pixelSize: 14; font.weight: Font.Medium; color: ActivePalette.text_primary }
                    MonoPill { visible: usageLimitRow.modelData.active; caption: "Active" }
                    Item { Layout.fillWidth: true }
                    Text {
                        text: usageLimitRow.modelData.used
                        font.family: "Geist Mono"
                        font.pointSize: 12.5 * 0.75
                        color: ActivePalette.text_secondary
                    }
                }
                ShadowBox {
                    x: 18
                    width: parent.width - 36
                    height: 8
                    radius: 4
                    gradientFrom: ActivePalette.well_top
                    gradientTo: ActivePalette.well_bottom
                    shadows: ActivePalette.well_shadow
                    Rectangle {
                        width: parent.width * usageLimitRow.modelData.fraction
                        height: parent.height
                        radius: 4
                        color: usageLimitRow.modelData.color
                    }
                }
                Text {
                    x: 18
                    visible: usageLimitRow.modelData.reset !== ""
                    text: usageLimitRow.modelData.reset
                    font.pointSize: 12.5 * 0.75
                    color: ActivePalette.text_muted
                }
            }
        }
    }
}
