import QtQuick
import Qt.labs.qmlmodels
import Quorline.Metal
import Quorline.Settings

// The page as one list of entries (section headers, rows, a section's own content), made as they
// come into view and reused as they scroll by: a page of a thousand rows (the archive) makes
// only what shows, and a new page re-binds the entries already made. An entry put aside for
// reuse is hidden, so neither a reader of the accessibility tree nor a click finds it.
ListView {
    id: list
    property SettingsView view
    property real bodyWidth: 896
    property real gap: 32  // between two sections
    readonly property real bodyX: Math.max(24, (width - bodyWidth) / 2)
    objectName: "settings-scroll"
    clip: true
    reuseItems: true
    cacheBuffer: 800
    boundsBehavior: Flickable.StopAtBounds
    Component.onCompleted: contentItem.objectName = "settings-body"

    delegate: DelegateChooser {
        role: "entryKind"

        DelegateChoice {
            roleValue: "head"
            Item {
                id: headEntry
                ListView.onPooled: visible = false
                ListView.onReused: visible = true
                required property bool startsSection
                required property int index
                required property string sectionId
                required property string title
                required property string sectionDescription
                required property string sectionKind
                required property bool foldOpen
                required property string leadingBadge
                required property int leadingHue
                required property var action
                readonly property real gapAbove: index > 0 ? list.gap : 0
                x: list.bodyX
                width: list.bodyWidth
                height: gapAbove + sectionHead.height
                SectionHead {
                    id: sectionHead
                    y: headEntry.gapAbove
                    width: parent.width
                    view: list.view
                    sectionId: headEntry.sectionId
                    title: headEntry.title
                    description: headEntry.sectionDescription
                    kind: headEntry.sectionKind
                    foldOpen: headEntry.foldOpen
                    leadingBadge: headEntry.leadingBadge
                    leadingHue: headEntry.leadingHue
                    action: headEntry.action
                }
            }
        }

        DelegateChoice {
            roleValue: "row"
            Item {
                id: rowEntry
                ListView.onPooled: visible = false
                ListView.onReused: visible = true
                required property int index
                required property bool startsSection
                required property bool afterHead
                required property string sectionKind
                required property int cardIndex
                required property int cardCount
                required property string rowId
                required property string rowKind
                required property string label
                required property string description
                required property string note
                required property string leadingIcon
                required property int leadingSize
                required property string leadingTone
                required property string lineTone
                required property bool holdsRow
                required property RowPartList partList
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
                // Read from the list, not as a role: see SettingsSectionList's indexRevision.
                readonly property int rowIndex: list.model ? list.model.rowIndexAt(index, list.model.indexRevision) : -1
                readonly property bool plain: sectionKind === "plain"
                readonly property bool first: cardIndex === 0
                readonly property string idSuffix: rowIndex >= 0 ? ":" + rowIndex : ""
                // The gap above: the page's between sections, the header's above its card, the
                // plain rows' own between them.
                readonly property real gapAbove: startsSection ? (index > 0 ? list.gap : 0) : afterHead ? 10
                                          : plain && !first ? 4 : 0
                readonly property real divider: !plain && !first ? 1 : 0
                x: list.bodyX
                width: list.bodyWidth
                height: gapAbove + divider + settingRow.height

                CardSlice {
                    visible: !rowEntry.plain
                    y: rowEntry.gapAbove
                    width: parent.width
                    height: parent.height - rowEntry.gapAbove
                    cardIndex: rowEntry.cardIndex
                    cardCount: rowEntry.cardCount
                }
                Divider {
                    visible: rowEntry.divider > 0
                    x: 16
                    y: rowEntry.gapAbove
                    width: parent.width - 32
                }
                Item {
                    objectName: rowEntry.containerId.length > 0 ? rowEntry.containerId + rowEntry.idSuffix : ""
                    Accessible.role: rowEntry.containerId.length > 0 ? Accessible.ListItem : Accessible.NoRole
                    Accessible.name: rowEntry.containerId.length > 0 ? rowEntry.label : ""
                    y: rowEntry.gapAbove + rowEntry.divider
                    width: parent.width
                    height: settingRow.height
                    SettingRow {
                        id: settingRow
                        width: parent.width
                        view: list.view
                        rowId: rowEntry.rowId
                        rowKind: rowEntry.rowKind
                        label: rowEntry.label
                        description: rowEntry.description
                        note: rowEntry.note
                        leadingIcon: rowEntry.leadingIcon
                        leadingSize: rowEntry.leadingSize
                        leadingTone: rowEntry.leadingTone
                        lineTone: rowEntry.lineTone
                        holdsRow: rowEntry.holdsRow
                        partList: rowEntry.partList
                        noteParts: rowEntry.noteParts
                        footer: rowEntry.footer
                        resettable: rowEntry.resettable
                        resetTooltip: rowEntry.resetTooltip
                        tags: rowEntry.tags
                        mixedTooltip: rowEntry.mixedTooltip
                        lockReason: rowEntry.lockReason
                        locked: rowEntry.locked
                        idSuffix: rowEntry.idSuffix
                    }
                    // The row's context menu, opened with the secondary button; made when it opens.
                    MouseArea {
                        anchors.fill: parent
                        enabled: rowEntry.contextMenu.length > 0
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
                            objectName: rowEntry.containerId + rowEntry.idSuffix + "-menu"
                            x: menuLoader.at.x
                            y: menuLoader.at.y
                            parent: menuLoader.parent
                            entries: rowEntry.contextMenu
                            minWidth: 180
                            onClosed: Qt.callLater(() => { menuLoader.active = false })
                            onPicked: (index) => list.view.pickMenu(rowEntry.containerId + rowEntry.idSuffix, "context-menu", index)
                        }
                    }
                }
            }
        }

        // A row of a card with its label, description and at most one button (an archived
        // thread): laid out as SettingRow lays such a row out, with a few items and bindings, so a
        // list of a thousand scrolls by quickly.
        DelegateChoice {
            roleValue: "item"
            Item {
                id: itemEntry
                // Put aside and taken again within one scroll step most of the time: hidden only
                // when it stays aside (hiding and showing again lays the whole row out twice).
                property bool pooled
                function hideIfPooled() { if (pooled) visible = false }
                ListView.onPooled: { pooled = true; Qt.callLater(hideIfPooled) }
                ListView.onReused: { pooled = false; visible = true }
                required property int index
                required property bool startsSection
                required property bool afterHead
                required property int cardIndex
                required property int cardCount
                required property string label
                required property string description
                required property string leadingIcon
                required property int leadingSize
                required property string leadingTone
                required property var parts
                required property string containerId
                required property var contextMenu
                // Read from the list, not as a role: see SettingsSectionList's indexRevision.
                readonly property int rowIndex: list.model ? list.model.rowIndexAt(index, list.model.indexRevision) : -1
                readonly property var button: parts.length > 0 ? parts[0] : null
                readonly property bool first: cardIndex === 0
                readonly property string idSuffix: rowIndex >= 0 ? ":" + rowIndex : ""
                readonly property string elementId: containerId.length > 0 ? containerId + idSuffix : ""
                readonly property bool narrow: list.view !== null && list.view.narrowRows
                readonly property real gapAbove: startsSection ? (index > 0 ? list.gap : 0) : afterHead ? 10 : 0
                readonly property real divider: first ? 0 : 1
                readonly property real bodyHeight: narrow ? labels.height + (button ? 12 + itemButton.height : 0)
                                                          : Math.max(labels.height, button ? itemButton.height : 0)
                x: list.bodyX
                width: list.bodyWidth
                height: gapAbove + divider + 24 + bodyHeight

                CardSlice {
                    y: itemEntry.gapAbove
                    width: parent.width
                    height: parent.height - itemEntry.gapAbove
                    cardIndex: itemEntry.cardIndex
                    cardCount: itemEntry.cardCount
                }
                Divider {
                    visible: !itemEntry.first
                    x: 16
                    y: itemEntry.gapAbove
                    width: parent.width - 32
                }
                Item {
                    objectName: itemEntry.elementId
                    Accessible.role: itemEntry.elementId.length > 0 ? Accessible.ListItem : Accessible.NoRole
                    Accessible.name: itemEntry.elementId.length > 0 ? itemEntry.label : ""
                    y: itemEntry.gapAbove + itemEntry.divider
                    width: parent.width
                    height: 24 + itemEntry.bodyHeight

                    Column {
                        id: labels
                        x: 16
                        y: 12 + (itemEntry.narrow ? 0 : (itemEntry.bodyHeight - height) / 2)
                        width: itemEntry.narrow || !itemEntry.button ? parent.width - 32
                                                                     : parent.width - 64 - itemButton.width
                        spacing: 4
                        Row {
                            height: Math.max(20, implicitHeight)
                            spacing: 6
                            Image {
                                visible: itemEntry.leadingIcon.length > 0
                                anchors.verticalCenter: parent.verticalCenter
                                source: itemEntry.leadingIcon.length > 0 ? Metal.iconSource(itemEntry.leadingIcon,
                                        itemEntry.leadingTone === "danger" ? ActivePalette.danger_text
                                        : itemEntry.leadingTone === "primary" ? ActivePalette.text_primary
                                        : itemEntry.leadingTone === "secondary" ? ActivePalette.text_secondary
                                        : ActivePalette.text_muted) : ""
                                sourceSize: Qt.size(itemEntry.leadingSize, itemEntry.leadingSize)
                            }
                            Text {
                                visible: itemEntry.label.length > 0
                                anchors.verticalCenter: parent.verticalCenter
                                text: itemEntry.label
                                textFormat: Text.PlainText
                                color: ActivePalette.text_primary
                                font.pixelSize: 14
                                font.weight: Font.Medium
                            }
                        }
                        Text {
                            visible: itemEntry.description.length > 0
                            width: Math.min(576, labels.width)
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            text: itemEntry.description
                            color: ActivePalette.text_muted
                            font.pixelSize: 12
                            lineHeight: 18
                            lineHeightMode: Text.FixedHeight
                        }
                    }
                    MetalButton {
                        id: itemButton
                        readonly property string partId: itemEntry.button ? itemEntry.button.id + itemEntry.idSuffix : ""
                        visible: itemEntry.button !== null
                        objectName: partId
                        x: itemEntry.narrow ? 16 : parent.width - 16 - width
                        y: itemEntry.narrow ? 12 + labels.height + 12 : 12 + (itemEntry.bodyHeight - height) / 2
                        width: implicitWidth
                        height: implicitHeight
                        opacity: itemEntry.button && itemEntry.button.dimmed === true ? 0.5 : 1
                        size: label.length > 0 ? Metal.Regular : Metal.Compact
                        style: label.length > 0 ? Metal.Default : Metal.Ghost
                        label: itemEntry.button ? itemEntry.button.label : ""
                        icon: itemEntry.button ? itemEntry.button.icon : ""
                        tooltip: itemEntry.button ? itemEntry.button.tooltip : ""
                        disabled: itemEntry.button !== null && itemEntry.button.disabled === true
                        onClicked: list.view.pressButton(itemEntry.idSuffix, partId)
                    }
                    // The row's context menu, opened with the secondary button; made when it opens.
                    MouseArea {
                        anchors.fill: parent
                        enabled: itemEntry.contextMenu.length > 0
                        acceptedButtons: Qt.RightButton
                        onClicked: (mouse) => {
                            itemMenu.at = Qt.point(mouse.x, mouse.y)
                            itemMenu.active = true
                            itemMenu.item.open()
                        }
                    }
                    Loader {
                        id: itemMenu
                        property point at
                        active: false
                        sourceComponent: EntryMenu {
                            objectName: itemEntry.elementId + "-menu"
                            x: itemMenu.at.x
                            y: itemMenu.at.y
                            parent: itemMenu.parent
                            entries: itemEntry.contextMenu
                            minWidth: 180
                            onClosed: Qt.callLater(() => { itemMenu.active = false })
                            onPicked: (index) => list.view.pickMenu(itemEntry.elementId, "context-menu", index)
                        }
                    }
                }
            }
        }

        DelegateChoice {
            roleValue: "content"
            Item {
                id: contentEntry
                ListView.onPooled: visible = false
                ListView.onReused: visible = true
                required property int index
                required property string sectionId
                required property string sectionKind
                required property string content
                readonly property bool bare: sectionKind === "bare"
                // A bare section's content starts it; a headed one's follows its header.
                readonly property real gapAbove: !bare ? 10 : index > 0 ? list.gap : 0
                // The content's view model while this entry shows that content (a reused entry changes it).
                function pageModel(name) { return content === name && list.view ? list.view.pageModel(name) : null }
                // A content drawn by a component of another module, made with its view model.
                readonly property url moduleComponent: list.view ? list.view.contentComponent(content) : ""
                onModuleComponentChanged: moduleBody.load()
                x: list.bodyX
                width: list.bodyWidth
                height: gapAbove + contentItem.height
                Item {
                    id: contentItem
                    y: contentEntry.gapAbove
                    width: parent.width
                    height: body.item ? (body.item as Item).height : moduleBody.item ? (moduleBody.item as Item).height : 0
                    Loader {
                        id: moduleBody
                        width: parent.width
                        function load() {
                            if (contentEntry.moduleComponent.toString() === "")
                                source = ""
                            else
                                setSource(contentEntry.moduleComponent, { model: contentEntry.pageModel(contentEntry.content) })
                        }
                        Component.onCompleted: load()
                    }
                    Loader {
                        id: body
                        width: parent.width
                        sourceComponent: contentEntry.content === "appearance-colors" ? appearanceColors
                                       : contentEntry.content === "keybindings-search" ? keyBindingSearch
                                       : contentEntry.content === "keybinding-groups" ? keyBindingGroups
                                       : contentEntry.content === "diagnostics" ? diagnosticsBody
                                       : contentEntry.content === "providers" ? providersCard
                                       : contentEntry.content === "licenses" ? licensesBody
                                       : null
                    }
                    Component {
                        id: appearanceColors
                        AppearanceColors { width: contentItem.width; view: list.view; active: true }
                    }
                    // The bodies of the pages that draw their own, over the page's view model.
                    Component {
                        id: keyBindingSearch
                        KeyBindingSearch { width: contentItem.width; page: contentEntry.pageModel("keybindings-search") }
                    }
                    Component {
                        id: keyBindingGroups
                        KeyBindingGroups { width: contentItem.width; page: contentEntry.pageModel("keybinding-groups") }
                    }
                    Component {
                        id: diagnosticsBody
                        DiagnosticsBody { width: contentItem.width; page: contentEntry.pageModel("diagnostics") }
                    }
                    Component {
                        id: providersCard
                        ProvidersCard { width: contentItem.width; page: contentEntry.pageModel("providers") }
                    }
                    Component {
                        id: licensesBody
                        LicensesBody { width: contentItem.width; page: contentEntry.pageModel("licenses"); view: list.view }
                    }
                    TargetOutline { view: list.view; targetId: contentEntry.bare ? contentEntry.sectionId : ""; radius: 18 }
                }
            }
        }

        DelegateChoice {
            roleValue: "placeholder"
            Item {
                id: placeholderEntry
                ListView.onPooled: visible = false
                ListView.onReused: visible = true
                required property string sectionDescription
                x: list.bodyX
                width: list.bodyWidth
                height: placeholderText.height
                Text {
                    id: placeholderText
                    objectName: "settings-placeholder"
                    x: 16
                    width: parent.width - 32
                    wrapMode: Text.Wrap
                    text: placeholderEntry.sectionDescription
                    color: ActivePalette.text_muted
                    font.pixelSize: 13
                }
            }
        }
    }
}
