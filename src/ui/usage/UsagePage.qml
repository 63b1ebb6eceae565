import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Usage

// The usage page of the settings window: the header with the provider, the reading state and
// Refresh; the tab and range controls; the problems of the last collection; and the body of the
// tab. Everything shown comes from `model` (a UsageView).
Column {
    id: root
    property UsageView model
    objectName: "usage-page"
    spacing: 24
    readonly property bool limitsTab: model.tab === 2
    Binding { target: root.model; property: "palette"; value: ActivePalette }

    Column {
        width: root.width
        spacing: 14

        RowLayout {
            width: parent.width
            spacing: 6
            Text { text: "Usage"; font.pixelSize: 14; font.weight: Font.DemiBold; color: ActivePalette.text_primary }
            Text { text: "/"; font.pixelSize: 14; color: ActivePalette.text_muted }
            MetalButton {
                id: providerButton
                objectName: "usage-provider"
                visible: !root.limitsTab
                size: Metal.Compact
                caret: true
                label: root.model.providerLabel
                selected: providerMenu.opened
                onClicked: providerMenu.opened ? providerMenu.close() : providerMenu.open()
                Popup {
                    id: providerMenu
                    objectName: "usage-provider-menu"
                    y: providerButton.height + 4
                    padding: 0
                    width: Math.max(200, menuSurface.implicitWidth)
                    height: menuSurface.implicitHeight
                    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
                    background: Item {}
                    PopoverSurface {
                        id: menuSurface
                        width: providerMenu.width
                        Repeater {
                            model: root.model.providerMenu
                            Column {
                                id: providerEntry
                                required property var modelData
                                required property int index
                                width: menuSurface.width - 8
                                Divider { visible: providerEntry.modelData.separatorBefore; width: parent.width }
                                Rectangle {
                                    objectName: Metal.indexedId("usage-provider-menu", providerEntry.index)
                                    width: parent.width
                                    height: 28
                                    radius: 10
                                    color: entryMouse.containsMouse ? ActivePalette.shade_veil : "transparent"
                                    Text {
                                        x: 10
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: providerEntry.modelData.label
                                        font.pointSize: 12.5 * 0.75
                                        color: ActivePalette.text_primary
                                    }
                                    Image {
                                        visible: providerEntry.modelData.checked
                                        anchors.right: parent.right
                                        anchors.rightMargin: 10
                                        anchors.verticalCenter: parent.verticalCenter
                                        sourceSize: Qt.size(14, 14)
                                        source: Metal.iconSource("check", ActivePalette.text_primary)
                                    }
                                    MouseArea {
                                        id: entryMouse
                                        anchors.fill: parent
                                        hoverEnabled: true
                                        cursorShape: Qt.PointingHandCursor
                                        onClicked: { providerMenu.close(); root.model.chooseProvider(index) }
                                    }
                                }
                            }
                        }
                    }
                }
            }
            Text {
                visible: root.limitsTab
                text: "Plan limits"
                font.pixelSize: 14
                color: ActivePalette.text_secondary
            }
            Item { Layout.fillWidth: true }
            StatusLed { objectName: "usage-loading"; visible: root.model.loading; led: Metal.Amber }
            MonoCaption { objectName: "usage-reading"; visible: root.model.loading; caption: "Reading" }
            MonoCaption {
                objectName: "usage-updated"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                visible: root.model.updatedText !== ""
                caption: root.model.updatedText
            }
            MetalButton {
                objectName: "usage-refresh"
                icon: "icons/refresh-cw.svg"
                label: "Refresh"
                size: Metal.Compact
                disabled: !root.model.refreshEnabled
                onClicked: root.model.reload()
            }
        }

        Flow {
            width: parent.width
            spacing: 10
            SegmentedControl {
                objectName: "usage-tab"
                choices: root.model.tabChoices
                current: root.model.tab
                onActivated: (value) => root.model.setTab(value)
            }
            Item { width: Math.max(0, parent.width - x - rangeControl.width - 10); height: 1; visible: rangeControl.visible }
            SegmentedControl {
                id: rangeControl
                objectName: "usage-range"
                visible: !root.limitsTab
                choices: root.model.rangeChoices
                current: root.model.range
                onActivated: (value) => root.model.setRange(value)
            }
        }
    }

    UsageCard {
        objectName: "usage-problems"
        visible: root.model.problems.length > 0
        width: root.width
        Repeater {
            model: root.model.problems
            RowLayout {
                id: usageProblem
                required property string modelData
                required property int index
                objectName: Metal.indexedId("usage-problem", index)
                x: 18
                width: parent.width - 36
                height: problemText.implicitHeight + 24
                spacing: 10
                Image {
                    sourceSize: Qt.size(14, 14)
                    source: Metal.iconSource("triangle-alert", ActivePalette.danger_text)
                }
                Text {
                    id: problemText
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: usageProblem.modelData
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    font.pointSize: 12.5 * 0.75
                    color: ActivePalette.text_secondary
                }
            }
        }
    }

    // ---- Cost and Tokens ----
    UsageCard {
        visible: !root.limitsTab && !root.model.hasReport
        width: root.width
        UsageNote { objectName: "usage-body-note"; width: parent.width; note: root.model.bodyNote }
    }

    ShadowBox {
        objectName: "usage-summary"
        visible: !root.limitsTab && root.model.hasReport
        width: root.width
        height: summaryColumn.implicitHeight
        radius: 18
        gradientFrom: ActivePalette.raised_top
        gradientTo: ActivePalette.raised_bottom
        shadows: ActivePalette.panel_shadow
        Column {
            id: summaryColumn
            x: 22
            width: parent.width - 44
            topPadding: 20
            bottomPadding: 20
            spacing: 18
            Column {
                spacing: 6
                MonoCaption { caption: root.model.headlineCaption }
                Text {
                    objectName: "usage-headline"
                    text: root.model.headlineValue
                    font.family: "Geist Pixel"
                    font.pixelSize: 40
                    lineHeight: 44
                    lineHeightMode: Text.FixedHeight
                    color: ActivePalette.text_primary
                }
                Text {
                    objectName: "usage-subtitle"
                    text: root.model.headlineSubtitle
                    font.pointSize: 12.5 * 0.75
                    color: ActivePalette.text_muted
                }
            }
            Column {
                width: parent.width
                spacing: 10
                Text {
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    visible: root.model.sourceRows.length === 0
                    text: "No usage in this range."
                    font.pixelSize: 13
                    color: ActivePalette.text_muted
                }
                Repeater {
                    model: root.model.sourceRows
                    RowLayout {
                        id: usageSource
                        required property var modelData
                        required property int index
                        objectName: Metal.indexedId("usage-source", index)
                        width: parent.width
                        spacing: 10
                        Rectangle { width: 8; height: 8; radius: 4; color: usageSource.modelData.dot }
                        Text { text: usageSource.modelData.name; font.pointSize: 13.5 * 0.75; font.weight: Font.Medium; color: ActivePalette.text_primary }
                        Text { text: usageSource.modelData.sessions; font.pointSize: 12.5 * 0.75; color: ActivePalette.text_muted }
                        Item { Layout.fillWidth: true }
                        Text { text: usageSource.modelData.value; font.family: "Geist Mono"; font.pointSize: 12.5 * 0.75; color: ActivePalette.text_primary }
                        Text {
                            Layout.preferredWidth: 200
                            horizontalAlignment: Text.AlignRight
                            text: usageSource.modelData.detail
                            font.pointSize: 12.5 * 0.75
                            color: ActivePalette.text_muted
                        }
                    }
                }
            }
        }
    }

    UsageChart {
        visible: !root.limitsTab && root.model.hasReport
        width: root.width
        height: implicitHeight
        model: root.model
    }

    Column {
        objectName: "usage-totals"
        visible: !root.limitsTab && root.model.hasReport
        width: root.width
        spacing: 10
        Text { leftPadding: 4; text: "Totals"; font.pixelSize: 14; font.weight: Font.Medium; color: ActivePalette.text_secondary }
        ShadowBox {
            width: parent.width
            height: tiles.implicitHeight
            radius: 18
            gradientFrom: ActivePalette.raised_top
            gradientTo: ActivePalette.raised_bottom
            shadows: ActivePalette.panel_shadow
            Row {
                id: tiles
                width: parent.width
                Repeater {
                    model: root.model.totals
                    Column {
                        id: usageTile
                        required property var modelData
                        required property int index
                        objectName: Metal.indexedId("usage-tile", index)
                        width: tiles.width / 5
                        topPadding: 14
                        bottomPadding: 14
                        leftPadding: 18
                        spacing: 6
                        MonoCaption { caption: usageTile.modelData.caption }
                        Text { text: usageTile.modelData.value; font.family: "Geist Mono"; font.pixelSize: 16; font.weight: Font.Medium; color: ActivePalette.text_primary }
                    }
                }
            }
        }
    }

    Column {
        objectName: "usage-composition"
        visible: !root.limitsTab && root.model.hasReport
        width: root.width
        spacing: 10
        Text { leftPadding: 4; text: root.model.compositionTitle; font.pixelSize: 14; font.weight: Font.Medium; color: ActivePalette.text_secondary }
        UsageCard {
            width: parent.width
            Column {
                x: 18
                width: parent.width - 36
                topPadding: 16
                bottomPadding: 16
                spacing: 14
                Item {
                    objectName: "usage-composition-bar"
                    width: parent.width
                    height: 10
                    Rectangle { anchors.fill: parent; radius: 5; color: ActivePalette.surface_sunken }
                    Row {
                        id: bar
                        anchors.fill: parent
                        Repeater {
                            model: root.model.segments
                            Rectangle {
                                required property var modelData
                                required property int index
                                width: bar.width * modelData.fraction
                                height: bar.height
                                color: modelData.color
                                radius: root.model.segments.length === 1 ? 5 : 0
                            }
                        }
                    }
                }
                Flow {
                    width: parent.width
                    spacing: 22
                    Repeater {
                        model: root.model.legend
                        Row {
                            id: usageLegend
                            required property var modelData
                            required property int index
                            objectName: Metal.indexedId("usage-legend", index)
                            spacing: 7
                            Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 8; height: 8; radius: 4; color: usageLegend.modelData.color }
                            Text { text: usageLegend.modelData.label; font.pointSize: 12.5 * 0.75; color: ActivePalette.text_secondary }
                            Text { text: usageLegend.modelData.value; font.family: "Geist Mono"; font.pixelSize: 12; color: ActivePalette.text_primary }
                            Text { text: usageLegend.modelData.share; font.pointSize: 12.5 * 0.75; color: ActivePalette.text_muted }
                        }
                    }
                }
            }
        }
    }

    Column {
        objectName: "usage-breakdown-section"
        visible: !root.limitsTab && root.model.hasReport
        width: root.width
        spacing: 10
        RowLayout {
            x: 4
            width: parent.width - 8
            Text { Layout.fillWidth: true; text: "Breakdown"; font.pixelSize: 14; font.weight: Font.Medium; color: ActivePalette.text_secondary }
            SegmentedControl {
                objectName: "usage-breakdown"
                choices: root.model.breakdownChoices
                current: root.model.breakdown
                onActivated: (value) => root.model.setBreakdown(value)
            }
        }
        UsageCard {
            width: parent.width
            RowLayout {
                x: 18
                width: parent.width - 36
                height: 40
                spacing: 12
                MonoCaption { Layout.preferredWidth: 20; caption: "#" }
                MonoCaption { objectName: "usage-breakdown-column"; Layout.fillWidth: true; caption: root.model.breakdownColumn }
                MonoCaption { Layout.preferredWidth: 84; horizontalAlignment: Text.AlignRight; caption: "Cost" }
                MonoCaption { Layout.preferredWidth: 60; horizontalAlignment: Text.AlignRight; caption: "Share" }
                MonoCaption { Layout.preferredWidth: 70; horizontalAlignment: Text.AlignRight; caption: "Tokens" }
            }
            UsageNote {
                visible: root.model.breakdownRows.length === 0
                width: parent.width
                note: "No usage in this range."
            }
            Repeater {
                model: root.model.breakdownRows
                RowLayout {
                    id: usageBreakdownRow
                    required property var modelData
                    required property int index
                    objectName: Metal.indexedId("usage-breakdown-row", index)
                    x: 18
                    width: parent.width - 36
                    height: nameColumn.implicitHeight + 20
                    spacing: 12
                    Text {
                        Layout.preferredWidth: 20
                        text: usageBreakdownRow.modelData.rank
                        font.family: "Geist Mono"
                        font.pointSize: 11.5 * 0.75
                        color: ActivePalette.text_muted
                    }
                    Column {
                        id: nameColumn
                        Layout.fillWidth: true
                        spacing: 5
                        Text {
                            width: parent.width
                            elide: Text.ElideRight
                            text: usageBreakdownRow.modelData.name
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            color: ActivePalette.text_primary
                        }
                        Rectangle {
                            width: parent.width
                            height: 3
                            radius: 1.5
                            color: ActivePalette.surface_sunken
                            Rectangle { width: parent.width * usageBreakdownRow.modelData.fraction; height: 3; radius: 1.5; color: "#d97757" }
                        }
                    }
                    Text {
                        Layout.preferredWidth: 84
                        horizontalAlignment: Text.AlignRight
                        text: usageBreakdownRow.modelData.cost
                        font.family: "Geist Mono"
                        font.pixelSize: 12
                        color: usageBreakdownRow.modelData.priced ? ActivePalette.text_primary : ActivePalette.text_muted
                    }
                    Text {
                        Layout.preferredWidth: 60
                        horizontalAlignment: Text.AlignRight
                        text: usageBreakdownRow.modelData.share
                        font.family: "Geist Mono"
                        font.pixelSize: 12
                        color: ActivePalette.text_secondary
                    }
                    Text {
                        Layout.preferredWidth: 70
                        horizontalAlignment: Text.AlignRight
                        text: usageBreakdownRow.modelData.tokens
                        font.family: "Geist Mono"
                        font.pixelSize: 12
                        color: ActivePalette.text_primary
                    }
                }
            }
        }
    }

    // ---- Limits ----
    Repeater {
        model: root.limitsTab ? root.model.limitCards : []
        PlanLimitCard { width: root.width }
    }
    Column {
        objectName: "usage-no-limits"
        visible: root.limitsTab && root.model.limitCards.length === 0
        width: root.width
        spacing: 10
        Text { leftPadding: 4; text: "Plan limits"; font.pixelSize: 14; font.weight: Font.Medium; color: ActivePalette.text_secondary }
        UsageCard {
            width: parent.width
            UsageNote { width: parent.width; note: "Limits show once Claude Rido has reported them." }
        }
    }
}
