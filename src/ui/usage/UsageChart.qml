import QtQuick
import QtQuick.Shapes
import Quorline.Metal
import Quorline.Usage

// The chart card: the title and range, then an area of the range's slots, its y scale and slot
// labels, and on hover the slot's long label and value. The view model gives every point.
Rectangle {
    id: root
    property UsageView model
    objectName: "usage-chart-card"
    implicitHeight: column.implicitHeight
    radius: 18
    gradient: Gradient {
        GradientStop { position: 0; color: ActivePalette.raised_top }
        GradientStop { position: 1; color: ActivePalette.raised_bottom }
    }

    Column {
        id: column
        x: 18
        width: parent.width - 36
        topPadding: 16
        bottomPadding: 12
        spacing: 12

        Row {
            width: parent.width
            Text {
                objectName: "usage-chart-title"
                width: parent.width - rangeCaption.width
                text: root.model.chartTitle
                font.pointSize: 13.5 * 0.75
                font.weight: Font.Medium
                color: ActivePalette.text_primary
            }
            MonoCaption { id: rangeCaption; caption: root.model.rangeLabel }
        }

        Item {
            id: chart
            objectName: "usage-chart"
            property int points: root.model.chartPointCount
            width: parent.width
            height: 200
            readonly property real axis: 56   // the y labels' column
            readonly property real labels: 18 // the x labels' row

            Item {
                id: plot
                x: chart.axis
                width: chart.width - chart.axis
                height: chart.height - chart.labels
                onWidthChanged: root.model.setChartSize(width, height)
                onHeightChanged: root.model.setChartSize(width, height)
                Component.onCompleted: root.model.setChartSize(width, height)

                Repeater {
                    model: root.model.chartYTicks
                    Item {
                        id: yTick
                        required property var modelData
                        width: plot.width
                        y: plot.height - modelData.position * plot.height
                        Rectangle { width: parent.width; height: 1; color: ActivePalette.divider; opacity: 0.6 }
                        Text {
                            x: -chart.axis
                            width: chart.axis - 8
                            y: -height / 2
                            horizontalAlignment: Text.AlignRight
                            text: yTick.modelData.text
                            font.family: "Geist Mono"
                            font.pointSize: 10.5 * 0.75
                            color: ActivePalette.text_muted
                        }
                    }
                }

                Shape {
                    anchors.fill: parent
                    ShapePath {
                        strokeColor: "transparent"
                        fillGradient: LinearGradient {
                            x1: 0; y1: 0; x2: 0; y2: plot.height
                            GradientStop { position: 0; color: Qt.rgba(0xd9 / 255, 0x77 / 255, 0x57 / 255, 0.22) }
                            GradientStop { position: 1; color: Qt.rgba(0xd9 / 255, 0x77 / 255, 0x57 / 255, 0.02) }
                        }
                        PathPolyline { path: root.model.chartArea }
                    }
                    ShapePath {
                        strokeColor: "#d97757"
                        strokeWidth: 2
                        fillColor: "transparent"
                        joinStyle: ShapePath.RoundJoin
                        PathPolyline { path: root.model.chartLine }
                    }
                }

                Rectangle {
                    objectName: "usage-chart-marker"
                    visible: root.model.hoveredSlot >= 0
                    x: root.model.hoveredPoint.x - 4
                    y: root.model.hoveredPoint.y - 4
                    width: 8; height: 8; radius: 4
                    color: "#d97757"
                    border.color: ActivePalette.raised_top
                    border.width: 2
                }

                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    onPositionChanged: (mouse) => root.model.hoverChart(mouse.x)
                    onExited: root.model.leaveChart()
                }

                PopoverSurface {
                    objectName: "usage-chart-tooltip"
                    visible: root.model.hoveredSlot >= 0
                    width: 170
                    x: Math.min(Math.max(0, root.model.hoveredPoint.x - width / 2), plot.width - width)
                    y: Math.max(0, root.model.hoveredPoint.y - height - 12)
                    Text { leftPadding: 8; topPadding: 4; text: root.model.hoverTitle; font.pointSize: 11.5 * 0.75; color: ActivePalette.text_muted }
                    Text {
                        leftPadding: 8
                        bottomPadding: 4
                        text: root.model.hoverValue
                        font.family: "Geist Mono"
                        font.pointSize: 12.5 * 0.75
                        color: ActivePalette.text_primary
                    }
                }
            }

            Repeater {
                model: root.model.chartXLabels
                Text {
                    required property var modelData
                    x: plot.x + modelData.position * plot.width - width / 2
                    y: plot.height + 4
                    text: modelData.text
                    font.family: "Geist Mono"
                    font.pointSize: 10.5 * 0.75
                    color: ActivePalette.text_muted
                }
            }
        }
    }
}
