import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Settings

// "Colors & themes": the three colour-scheme cards and the theme families with their swatches.
Column {
    id: colors
    property SettingsView view
    property bool active: true
    spacing: 24

    Column {
        width: colors.width
        spacing: 12
        Text {
            leftPadding: 16
            text: "Color scheme"
            color: ActivePalette.text_secondary
            font.pixelSize: 14
        }
        // A search result for this part pulses over it.
        Item {
            width: colors.width
            height: colorGridScheme.height
            Grid {
                id: colorGridScheme
                objectName: "color-scheme"
                width: colors.width
                columns: 3
                spacing: 12
                Repeater {
                    model: colors.active && colors.view ? colors.view.schemes : null
                    delegate: Rectangle {
                        id: card
                        required property int index
                        required property string label
                        required property string tooltip
                        required property bool current
                        required property string lightTheme
                        required property string darkTheme
                        objectName: "scheme-" + label
                        Accessible.role: Accessible.Button
                        Accessible.name: label
                        Accessible.onPressAction: colors.view.pickScheme(index)
                        width: (colors.width - 24) / 3
                        height: cardColumn.height + 16
                        radius: 18
                        color: current ? ActivePalette.raised_top : schemeMouse.containsMouse ? ActivePalette.hover_veil : "transparent"
                        Column {
                            id: cardColumn
                            x: 8
                            y: 8
                            width: parent.width - 16
                            spacing: 8
                            Rectangle {
                                width: parent.width
                                height: 140
                                radius: 14
                                clip: true
                                color: "transparent"
                                border.width: card.current ? 2 : 1
                                border.color: card.current ? ActivePalette.primary_top : ActivePalette.divider
                                Row {
                                    anchors.fill: parent
                                    anchors.margins: 2
                                    ThemePreview {
                                        visible: card.label !== "Dark"
                                        width: card.label === "System" ? parent.width / 2 : parent.width
                                        height: parent.height
                                        theme: Metal.themePalette(card.lightTheme, false)
                                    }
                                    ThemePreview {
                                        visible: card.label !== "Light"
                                        width: card.label === "System" ? parent.width / 2 : parent.width
                                        height: parent.height
                                        theme: Metal.themePalette(card.darkTheme, true)
                                    }
                                }
                            }
                            RowLayout {
                                x: 4
                                spacing: 8
                                Rectangle {
                                    width: 16
                                    height: 16
                                    radius: 8
                                    color: ActivePalette.surface_sunken
                                    Rectangle {
                                        visible: card.current
                                        anchors.centerIn: parent
                                        width: 8
                                        height: 8
                                        radius: 4
                                        color: ActivePalette.primary_top
                                    }
                                }
                                Text {
                                    text: card.label
                                    color: ActivePalette.text_primary
                                    font.pointSize: 12.5 * 0.75
                                    font.weight: Font.Medium
                                }
                            }
                        }
                        MouseArea {
                            id: schemeMouse
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: colors.view.pickScheme(card.index)
                            ToolTip.visible: containsMouse
                            ToolTip.delay: 600
                            ToolTip.text: card.tooltip
                        }
                    }
                }
            }
            TargetOutline { view: colors.view; targetId: "color-scheme"; radius: 18 }
        }
    }

    Column {
        width: colors.width
        spacing: 12
        Item {
            width: colors.width
            height: 32
            Text {
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 16
                text: "Themes"
                color: ActivePalette.text_secondary
                font.pixelSize: 14
            }
        }
        // A search result for this part pulses over it.
        Item {
            width: colors.width
            height: themeGridFamilies.height
            Grid {
                id: themeGridFamilies
                objectName: "theme-families"
                width: colors.width
                columns: 3
                spacing: 8
                Repeater {
                    model: colors.active && colors.view ? colors.view.families : null
                    delegate: Rectangle {
                        id: family
                        required property int index
                        required property string name
                        required property string tooltip
                        required property bool lightBadge
                        required property bool darkBadge
                        required property QtObject swatches
                        width: (colors.width - 16) / 3
                        height: 84 + footer.height
                        radius: 18
                        gradient: Gradient {
                            GradientStop { position: 0; color: ActivePalette.raised_top }
                            GradientStop { position: 1; color: ActivePalette.raised_bottom }
                        }
                        Row {
                            anchors.horizontalCenter: parent.horizontalCenter
                            height: 84
                            spacing: 10
                            Repeater {
                                model: family.swatches
                                delegate: Item {
                                    id: swatch
                                    required property string themeId
                                    required property string tooltip
                                    required property bool dark
                                    required property bool current
                                    readonly property PaletteObject pal: Metal.themePalette(themeId, dark)
                                    objectName: "theme-" + themeId
                                    Accessible.role: Accessible.Button
                                    Accessible.name: tooltip
                                    Accessible.onPressAction: colors.view.pickTheme(themeId)
                                    width: 52
                                    height: 52
                                    anchors.verticalCenter: parent.verticalCenter
                                    Rectangle {
                                        anchors.fill: parent
                                        radius: width / 2
                                        gradient: Gradient {
                                            GradientStop { position: 0; color: swatch.pal.raised_top }
                                            GradientStop { position: 1; color: swatch.pal.window_bg }
                                        }
                                        Rectangle {
                                            anchors.centerIn: parent
                                            width: 22
                                            height: 22
                                            radius: 11
                                            gradient: Gradient {
                                                GradientStop { position: 0; color: swatch.pal.button_top }
                                                GradientStop { position: 1; color: swatch.pal.button_bottom }
                                            }
                                            Rectangle {
                                                anchors.centerIn: parent
                                                width: 7
                                                height: 7
                                                radius: 3.5
                                                color: swatch.pal.primary_top
                                            }
                                        }
                                    }
                                    // Dark or light at a glance: a moon or a sun in the corner.
                                    Rectangle {
                                        objectName: "swatch-badge-" + (swatch.dark ? "dark" : "light")
                                        x: parent.width - width + 2
                                        y: parent.height - height + 2
                                        width: 18
                                        height: 18
                                        radius: 9
                                        gradient: Gradient {
                                            GradientStop { position: 0; color: ActivePalette.raised_top }
                                            GradientStop { position: 1; color: ActivePalette.raised_bottom }
                                        }
                                        border.width: 1
                                        border.color: ActivePalette.divider
                                        Image {
                                            anchors.centerIn: parent
                                            source: Metal.iconSource(swatch.dark ? "icons/moon.svg" : "icons/sun.svg",
                                                                     ActivePalette.text_secondary)
                                            sourceSize: Qt.size(10, 10)
                                        }
                                    }
                                    Rectangle {
                                        objectName: "swatch-ring"
                                        visible: swatch.current
                                        x: -4
                                        y: -4
                                        width: 60
                                        height: 60
                                        radius: 30
                                        color: "transparent"
                                        border.width: 2
                                        border.color: ActivePalette.primary_top
                                    }
                                    MouseArea {
                                        anchors.fill: parent
                                        hoverEnabled: true
                                        cursorShape: Qt.PointingHandCursor
                                        onClicked: colors.view.pickTheme(swatch.themeId)
                                        ToolTip.visible: containsMouse
                                        ToolTip.delay: 600
                                        ToolTip.text: swatch.tooltip
                                    }
                                }
                            }
                        }
                        RowLayout {
                            id: footer
                            y: 84
                            x: 12
                            width: parent.width - 24
                            height: 30
                            spacing: 6
                            Text {
                                objectName: "theme-family-" + family.name
                                Layout.fillWidth: true
                                Layout.minimumWidth: 0
                                elide: Text.ElideRight
                                text: family.name
                                color: familyMouse.containsMouse ? ActivePalette.text_secondary : ActivePalette.text_primary
                                font.pointSize: 13.5 * 0.75
                                font.weight: Font.Medium
                                MouseArea {
                                    id: familyMouse
                                    anchors.fill: parent
                                    hoverEnabled: true
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: colors.view.pickFamily(family.index)
                                    ToolTip.visible: containsMouse
                                    ToolTip.delay: 600
                                    ToolTip.text: family.tooltip
                                }
                            }
                            MonoPill { objectName: "badge-light"; visible: family.lightBadge; caption: "Light" }
                            MonoPill { objectName: "badge-dark"; visible: family.darkBadge; caption: "Dark" }
                        }
                    }
                }
            }
            TargetOutline { view: colors.view; targetId: "theme"; radius: 12 }
        }
    }
}
