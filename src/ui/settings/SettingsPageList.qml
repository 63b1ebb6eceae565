import QtQuick
import Qt.labs.qmlmodels
import Quorline.Metal
import Quorline.Usage

// The page as one list of entries (section headers, rows, a section's own content), made as they
// come into view and reused as they scroll by: a page of a thousand rows (the archive) makes
// only what shows, and a new page re-binds the entries already made. An entry put aside for
// reuse is hidden, so neither a reader of the accessibility tree nor a click finds it.
ListView {
    id: list
    property QtObject view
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
                readonly property bool plain: sectionKind === "plain"
                readonly property bool first: cardIndex === 0
                readonly property bool last: cardIndex === cardCount - 1
                readonly property string idSuffix: rowIndex >= 0 ? ":" + rowIndex : ""
                // The gap above: the page's between sections, the header's above its card, the
                // plain rows' own between them.
                readonly property real gapAbove: startsSection ? (index > 0 ? list.gap : 0) : afterHead ? 10
                                          : plain && !first ? 4 : 0
                readonly property real divider: !plain && !first ? 1 : 0
                x: list.bodyX
                width: list.bodyWidth
                height: gapAbove + divider + settingRow.height

                // This row's slice of its section's raised card, rounded at the card's ends.
                Item {
                    visible: !rowEntry.plain
                    y: rowEntry.gapAbove
                    width: parent.width
                    height: parent.height - rowEntry.gapAbove
                    clip: true
                    Rectangle {
                        y: rowEntry.first ? 0 : -18
                        width: parent.width
                        height: parent.height + (rowEntry.first ? 0 : 18) + (rowEntry.last ? 0 : 18)
                        radius: 18
                        // The card's gradient, this row's part of it.
                        gradient: Gradient {
                            GradientStop {
                                position: 0
                                color: Qt.tint(ActivePalette.raised_top, Qt.rgba(ActivePalette.raised_bottom.r,
                                        ActivePalette.raised_bottom.g, ActivePalette.raised_bottom.b,
                                        rowEntry.cardCount > 0 ? rowEntry.cardIndex / rowEntry.cardCount : 0))
                            }
                            GradientStop {
                                position: 1
                                color: Qt.tint(ActivePalette.raised_top, Qt.rgba(ActivePalette.raised_bottom.r,
                                        ActivePalette.raised_bottom.g, ActivePalette.raised_bottom.b,
                                        rowEntry.cardCount > 0 ? (rowEntry.cardIndex + 1) / rowEntry.cardCount : 1))
                            }
                        }
                    }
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
                        parts: rowEntry.parts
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
                x: list.bodyX
                width: list.bodyWidth
                height: gapAbove + contentItem.height
                Item {
                    id: contentItem
                    y: contentEntry.gapAbove
                    width: parent.width
                    height: body.item ? body.item.height : 0
                    Loader {
                        id: body
                        width: parent.width
                        sourceComponent: contentEntry.content === "appearance-colors" ? appearanceColors
                                       : contentEntry.content === "keybindings-search" ? keyBindingSearch
                                       : contentEntry.content === "keybinding-groups" ? keyBindingGroups
                                       : contentEntry.content === "diagnostics" ? diagnosticsBody
                                       : contentEntry.content === "providers" ? providersCard
                                       : contentEntry.content === "licenses" ? licensesBody
                                       : contentEntry.content === "usage-page" ? usagePage
                                       : contentEntry.content === "usage-providers" ? hubEditor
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
                    // The Usage page: the usage view, whole.
                    Component {
                        id: usagePage
                        UsagePage { width: contentItem.width; model: list.view.usageView }
                    }
                    // The usage-hub editor under the Providers card.
                    Component {
                        id: hubEditor
                        HubSettingsView { width: contentItem.width; model: list.view.hubSettings }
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
