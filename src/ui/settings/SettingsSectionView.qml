import QtQuick
import Quorline.Metal

// One section of a page: its header (none when bare), then its rows in a card, stacked plainly,
// in a fold, or what a section without rows holds.
Column {
    id: section
    required property string sectionId
    required property string title
    required property string description
    required property string kind
    required property bool foldOpen
    required property string content
    required property string leadingBadge
    required property int leadingHue
    required property var action
    required property QtObject rows
    property QtObject view
    readonly property bool headed: kind === "card" || kind === "fold" || kind === "plain"
    // A content's view model while this section shows that content (a reused section changes it).
    function pageModel(name) { return content === name && view ? view.pageModel(name) : null }
    spacing: 10

    // Header: the badge, the title (or the fold's toggle) and its action, then the description.
    Item {
        visible: section.headed
        width: section.width
        height: visible ? headColumn.height : 0
        Column {
            id: headColumn
            width: parent.width
            spacing: 3
            Item {
                objectName: section.kind === "fold" ? "fold-" + section.sectionId : "section-" + section.sectionId
                width: parent.width
                height: Math.max(28, actionLine.height)
                Row {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: section.kind === "fold" ? 6 : 8
                    Loader {
                        active: section.leadingBadge.length > 0
                        visible: active
                        anchors.verticalCenter: parent.verticalCenter
                        sourceComponent: CountBadge {
                            objectName: "section-badge"
                            label: section.leadingBadge
                            index: section.leadingHue
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: section.title
                        textFormat: Text.PlainText
                        color: foldMouse.containsMouse ? ActivePalette.text_primary : ActivePalette.text_secondary
                        font.pixelSize: 14
                        font.weight: Font.Medium
                    }
                    Image {
                        visible: section.kind === "fold"
                        anchors.verticalCenter: parent.verticalCenter
                        source: visible ? Metal.iconSource("icons/chevron-right.svg", ActivePalette.text_muted) : ""
                        sourceSize: Qt.size(16, 16)
                        rotation: section.foldOpen ? 90 : 0
                    }
                }
                MouseArea {
                    id: foldMouse
                    anchors.fill: parent
                    enabled: section.kind === "fold"
                    hoverEnabled: enabled
                    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: section.view.toggleFold(section.sectionId)
                }
                Row {
                    id: actionLine
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Repeater {
                        model: section.action.length
                        delegate: RowPartView {
                            required property int index
                            anchors.verticalCenter: parent.verticalCenter
                            part: section.action[index]
                            view: section.view
                            rowId: section.sectionId
                        }
                    }
                }
                TargetOutline { view: section.view; targetId: section.sectionId; radius: 10 }
            }
            Text {
                visible: section.description.length > 0
                x: 16
                width: parent.width - 32
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: section.description
                color: ActivePalette.text_muted
                font.pixelSize: 12
                lineHeight: 18
                lineHeightMode: Text.FixedHeight
            }
        }
    }

    // A bare section's own content, outlined whole by a jump.
    Loader {
        active: section.content === "appearance-colors"
        visible: active
        width: section.width
        sourceComponent: Item {
            width: section.width
            height: colors.height
            AppearanceColors {
                id: colors
                width: parent.width
                view: section.view
                active: true
            }
            TargetOutline { view: section.view; targetId: section.kind === "bare" ? section.sectionId : ""; radius: 18 }
        }
    }

    // The bodies of the pages that draw their own, over the page's view model.
    Loader {
        active: section.content === "keybindings-search" || section.content === "keybinding-groups"
                || section.content === "diagnostics" || section.content === "licenses"
                || section.content === "providers"
        visible: active
        width: section.width
        sourceComponent: section.content === "keybindings-search" ? keyBindingSearch
                       : section.content === "keybinding-groups" ? keyBindingGroups
                       : section.content === "diagnostics" ? diagnosticsBody
                       : section.content === "providers" ? providersCard
                       : licensesBody
        Component {
            id: keyBindingSearch
            KeyBindingSearch { width: section.width; page: section.pageModel("keybindings-search") }
        }
        Component {
            id: keyBindingGroups
            KeyBindingGroups { width: section.width; page: section.pageModel("keybinding-groups") }
        }
        Component {
            id: diagnosticsBody
            DiagnosticsBody { width: section.width; page: section.pageModel("diagnostics") }
        }
        Component {
            id: providersCard
            ProvidersCard { width: section.width; page: section.pageModel("providers") }
        }
        Component {
            id: licensesBody
            LicensesBody { width: section.width; page: section.pageModel("licenses"); view: section.view }
        }
    }

    // The rows in a raised card (or stacked plainly), separated by dividers.
    Rectangle {
        visible: section.rows !== null && rowRepeater.count > 0 && (section.kind !== "fold" || section.foldOpen)
        width: section.width
        height: visible ? cardColumn.height : 0
        radius: 18
        color: "transparent"
        // The card; plain rows stand on the page.
        Rectangle {
            visible: section.kind !== "plain"
            anchors.fill: parent
            radius: 18
            gradient: Gradient {
                GradientStop { position: 0; color: ActivePalette.raised_top }
                GradientStop { position: 1; color: ActivePalette.raised_bottom }
            }
        }
        Column {
            id: cardColumn
            width: parent.width
            spacing: section.kind === "plain" ? 4 : 0
            Repeater {
                id: rowRepeater
                model: section.rows
                delegate: Item {
                    id: rowBox
                    required property int index
                    required property string rowId
                    required property string rowKind
                    required property string label
                    required property string description
                    required property string note
                    required property string leadingIcon
                    required property int leadingSize
                    required property string leadingTone
                    required property string lineTone
                    required property var parts
                    required property var noteParts
                    required property var footer
                    required property bool resettable
                    required property string resetTooltip
                    required property var tags
                    required property string mixedTooltip
                    required property string lockReason
                    required property bool locked
                    required property string containerId
                    required property var contextMenu
                    required property int rowIndex
                    readonly property string idSuffix: rowIndex >= 0 ? ":" + rowIndex : ""
                    readonly property bool divided: rowBox.index > 0 && section.kind !== "plain"
                    objectName: containerId.length > 0 ? containerId + idSuffix : ""
                    Accessible.role: containerId.length > 0 ? Accessible.ListItem : Accessible.NoRole
                    Accessible.name: containerId.length > 0 ? label : ""
                    width: cardColumn.width
                    height: settingRow.height + (divided ? 1 : 0)
                    Divider { visible: rowBox.divided; x: 16; width: parent.width - 32 }
                    SettingRow {
                        id: settingRow
                        y: rowBox.divided ? 1 : 0
                        width: parent.width
                        view: section.view
                        rowId: rowBox.rowId
                        rowKind: rowBox.rowKind
                        label: rowBox.label
                        description: rowBox.description
                        note: rowBox.note
                        leadingIcon: rowBox.leadingIcon
                        leadingSize: rowBox.leadingSize
                        leadingTone: rowBox.leadingTone
                        lineTone: rowBox.lineTone
                        parts: rowBox.parts
                        noteParts: rowBox.noteParts
                        footer: rowBox.footer
                        resettable: rowBox.resettable
                        resetTooltip: rowBox.resetTooltip
                        tags: rowBox.tags
                        mixedTooltip: rowBox.mixedTooltip
                        lockReason: rowBox.lockReason
                        locked: rowBox.locked
                        idSuffix: rowBox.idSuffix
                    }
                    // The row's context menu, opened with the secondary button; the menu itself is
                    // made only when it opens: a long page has many rows.
                    MouseArea {
                        anchors.fill: parent
                        enabled: rowBox.contextMenu.length > 0
                        acceptedButtons: Qt.RightButton
                        onClicked: (mouse) => {
                            menuLoader.at = Qt.point(mouse.x, mouse.y)
                            menuLoader.active = true
                            menuLoader.item.open()
                        }
                    }
                    Loader {
                        id: menuLoader
                        property point at
                        active: false
                        sourceComponent: EntryMenu {
                            objectName: rowBox.containerId + rowBox.idSuffix + "-menu"
                            x: menuLoader.at.x
                            y: menuLoader.at.y
                            parent: rowBox
                            entries: rowBox.contextMenu
                            minWidth: 180
                            onClosed: Qt.callLater(() => { menuLoader.active = false })
                            onPicked: (index) => section.view.pickMenu(rowBox.containerId + rowBox.idSuffix, "context-menu", index)
                        }
                    }
                }
            }
        }
    }

    // A page not built yet.
    Text {
        objectName: "settings-placeholder"
        visible: section.kind === "placeholder"
        x: 16
        width: section.width - 32
        wrapMode: Text.Wrap
        text: visible ? section.description : ""
        color: ActivePalette.text_muted
        font.pixelSize: 13
    }
}
