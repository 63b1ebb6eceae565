import QtQuick
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Toolkit
import Quorline.Settings

// The settings window in place of the workspace: the navigation column with the search, and the
// page with its breadcrumb, restore button and sections. Everything shown comes from `model`.
Rectangle {
    id: root
    property SettingsView model
    // The page draws its sections itself (the Archive page's threads) in place of the page list.
    readonly property bool rowsDrawn: model !== null && model.rowsDrawn
    readonly property Flickable pageScroll: rowsDrawn ? archiveRows : scroll
    KeyContext.name: "SettingsView"
    color: ActivePalette.window_bg
    // The keys stay here while it shows, so its Escape reaches it.
    focus: visible
    onVisibleChanged: if (visible) forceActiveFocus()
    Component.onCompleted: if (visible) forceActiveFocus()
    onWidthChanged: if (model) model.windowWidth = width
    // "/" on the window itself, no field focused, moves the focus to the search and is not typed;
    // with Control, Alt or Super it passes on. Shift is not looked at.
    Keys.onPressed: (event) => {
        if (event.text === "/" && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
                && root.Window.activeFocusItem === root) {
            searchInput.forceActiveFocus()
            event.accepted = true
        }
    }

    Binding { target: root.model; property: "windowWidth"; value: root.width; when: root.model !== null }

    Connections {
        target: root.model
        function onScrollRequested(y) {
            const s = root.pageScroll
            const top = s.originY - s.topMargin
            const bottom = s.originY + s.contentHeight + s.bottomMargin - s.height
            s.contentY = Math.max(top, Math.min(y, bottom))
        }
        function onSectionRequested(index) {
            if (root.rowsDrawn) archiveRows.positionViewAtIndex(index, ListView.Beginning)
            else scroll.positionViewAtIndex(index, ListView.Beginning)
        }
        function onScrollToTopRequested() {
            // Laid out first: the origin the list had for the old page's entries is not the new one's.
            scroll.forceLayout()
            scroll.contentY = scroll.originY - scroll.topMargin
            archiveRows.contentY = archiveRows.originY - archiveRows.topMargin
        }
        function onSearchFocusRequested() { searchInput.forceActiveFocus() }
        function onFocusRequested() { root.forceActiveFocus() }
    }

    // ---- navigation column ----
    Rectangle {
        id: nav
        width: 280
        height: parent.height
        color: ActivePalette.panel_bottom
        // Clipped, as the header is: the window's hover pass on every frame skips what the pointer
        // is not over (a scrolling page asks a frame per step).
        clip: true

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 12

            RowLayout {
                spacing: 8
                Layout.leftMargin: 6
                Layout.topMargin: 6
                Image {
                    source: Metal.iconSource("icons/settings-2.svg", ActivePalette.text_primary)
                    sourceSize: Qt.size(18, 18)
                }
                Text {
                    text: "Quorline"
                    color: ActivePalette.text_primary
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                MonoPill { caption: "Settings" }
            }

            Rectangle {
                objectName: "settings-search"
                Layout.fillWidth: true
                height: 32
                radius: 12
                color: ActivePalette.surface_sunken
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 11
                    anchors.rightMargin: 6
                    spacing: 8
                    Image {
                        source: Metal.iconSource("icons/search.svg", ActivePalette.text_muted)
                        sourceSize: Qt.size(14, 14)
                    }
                    KitTextField {
                        id: searchInput
                        objectName: "settings-search-input"
                        Layout.fillWidth: true
                        placeholderText: "Search"
                        background: Item {}
                        color: ActivePalette.text_primary
                        placeholderTextColor: ActivePalette.text_muted
                        font.pixelSize: 13
                        padding: 0
                        text: root.model ? root.model.searchText : ""
                        onTextEdited: if (root.model) root.model.setSearchText(text)
                        Keys.onUpPressed: (event) => { event.accepted = root.model && root.model.moveSearchSelection(-1) }
                        Keys.onDownPressed: (event) => { event.accepted = root.model && root.model.moveSearchSelection(1) }
                        Keys.onReturnPressed: if (root.model) root.model.openHighlightedResult()
                        Keys.onEnterPressed: if (root.model) root.model.openHighlightedResult()
                    }
                    MetalButton {
                        objectName: "clear-settings-search"
                        visible: root.model !== null && root.model.searching
                        size: Metal.Compact
                        style: Metal.Ghost
                        icon: "icons/close.svg"
                        tooltip: "Clear settings search"
                        onClicked: root.model.clearSearch()
                    }
                    Keycap {
                        objectName: "settings-search-keycap"
                        visible: root.model !== null && !root.model.searching
                        label: "/"
                    }
                }
            }

            Item {
                objectName: "settings-nav"
                Layout.fillWidth: true
                Layout.fillHeight: true

                Column {
                    id: navColumn
                    width: parent.width
                    spacing: 2
                    visible: root.model !== null && !root.model.searching
                    // One hover for the whole list: the window walks its hover items on every
                    // frame, a scrolling page's too.
                    HoverHandler {
                        id: navHover
                        cursorShape: Qt.PointingHandCursor
                    }
                    Repeater {
                        model: root.model ? root.model.navigation : null
                        delegate: Rectangle {
                            id: settingsPage
                            required property string page
                            required property string title
                            required property string icon
                            required property string badge
                            required property bool selected
                            objectName: "settings-page-" + title
                            Accessible.role: Accessible.Button
                            Accessible.name: title
                            Accessible.onPressAction: root.model.showPage(page)
                            width: parent.width
                            height: 34
                            radius: 12
                            readonly property bool hovered: navHover.hovered && navHover.point.position.y >= y
                                                            && navHover.point.position.y < y + height
                            readonly property color ink: selected || hovered ? ActivePalette.text_primary
                                                                             : ActivePalette.text_secondary
                            color: selected ? ActivePalette.raised_top
                                            : hovered ? ActivePalette.hover_veil : "transparent"
                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: 12
                                anchors.rightMargin: 12
                                spacing: 10
                                Image {
                                    source: Metal.iconSource(settingsPage.icon, settingsPage.ink)
                                    sourceSize: Qt.size(15, 15)
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: settingsPage.title
                                    color: settingsPage.ink
                                    font.pointSize: 13.5 * 0.75
                                    font.weight: Font.Medium
                                    elide: Text.ElideRight
                                }
                                Text {
                                    objectName: "settings-badge-" + settingsPage.title
                                    visible: settingsPage.badge.length > 0
                                    text: settingsPage.badge
                                    color: ActivePalette.text_muted
                                    font.family: "Geist Mono"
                                    font.pointSize: 10.5 * 0.75
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: root.model.showPage(page)
                            }
                        }
                    }
                }

                Column {
                    width: parent.width
                    spacing: 2
                    visible: root.model !== null && root.model.searching
                    Text {
                        objectName: "settings-no-results"
                        visible: root.model !== null && root.model.noResults
                        leftPadding: 12
                        text: "No settings found"
                        color: ActivePalette.text_muted
                        font.pixelSize: 13
                    }
                    Repeater {
                        model: root.model ? root.model.results : null
                        delegate: Rectangle {
                            id: settingsResult
                            required property int index
                            required property string title
                            required property string pageTitle
                            required property string icon
                            required property bool selected
                            objectName: "settings-result:" + index
                            Accessible.role: Accessible.Button
                            Accessible.name: title
                            Accessible.onPressAction: root.model.openResult(index)
                            width: parent.width
                            height: 34
                            radius: 12
                            color: selected ? ActivePalette.raised_top
                                            : resultMouse.containsMouse ? ActivePalette.hover_veil : "transparent"
                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: 12
                                anchors.rightMargin: 12
                                spacing: 10
                                Image {
                                    opacity: 0.8
                                    source: Metal.iconSource(settingsResult.icon, ActivePalette.text_secondary)
                                    sourceSize: Qt.size(14, 14)
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: settingsResult.title
                                    color: ActivePalette.text_primary
                                    font.pixelSize: 13
                                    elide: Text.ElideRight
                                }
                                Text {
                                    text: settingsResult.pageTitle
                                    color: ActivePalette.text_muted
                                    font.pixelSize: 11
                                }
                            }
                            MouseArea {
                                id: resultMouse
                                anchors.fill: parent
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onClicked: root.model.openResult(index)
                            }
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                MetalButton {
                    objectName: "settings-back"
                    icon: "icons/arrow-left.svg"
                    label: "Back"
                    tooltip: "Back to threads (Esc)"
                    onClicked: root.model.close()
                }
                Item { Layout.fillWidth: true }
                MonoCaption { caption: root.model ? root.model.version : "" }
            }
        }
    }

    // ---- main column ----
    Item {
        id: main
        x: nav.width + 8
        width: parent.width - x
        height: parent.height

        RowLayout {
            id: header
            x: 24
            width: parent.width - 48
            height: 56
            spacing: 6
            clip: true
            Text {
                objectName: "breadcrumb-settings"
                visible: root.model !== null && root.model.breadcrumbClickable
                text: "Settings"
                color: crumbMouse.containsMouse ? ActivePalette.text_primary : ActivePalette.text_secondary
                font.pixelSize: 14
                MouseArea {
                    id: crumbMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.model.showHome()
                }
            }
            Text {
                objectName: "breadcrumb-root"
                visible: root.model !== null && !root.model.breadcrumbClickable
                text: "Settings"
                color: ActivePalette.text_secondary
                font.pixelSize: 14
            }
            Text { text: "/"; color: ActivePalette.text_muted; font.pixelSize: 14 }
            Text {
                objectName: "breadcrumb-page"
                text: root.model ? root.model.pageTitle : ""
                color: ActivePalette.text_primary
                font.pixelSize: 14
                font.weight: Font.Medium
            }
            Item { Layout.fillWidth: true }
            MetalButton {
                objectName: "restore-defaults"
                visible: root.model !== null && root.model.restoreShown
                disabled: root.model === null || !root.model.restoreEnabled
                icon: "icons/rotate-ccw.svg"
                label: "Restore device defaults"
                onClicked: root.model.confirmRestoreDefaults()
            }
        }

        Text {
            id: saveError
            objectName: "settings-save-error"
            visible: text.length > 0
            x: 24
            y: header.height
            width: parent.width - 48
            wrapMode: Text.Wrap
            text: root.model ? root.model.saveError : ""
            color: ActivePalette.danger_text
            font.pointSize: 12.5 * 0.75
        }

        // The page's sections, made as they come into view: a page of a thousand rows (the
        // archive) makes only what shows. A new page re-binds the sections and rows already made.
        SettingsPageList {
            id: scroll
            visible: !root.rowsDrawn
            objectName: root.rowsDrawn ? "settings-page-list" : "settings-scroll"
            y: header.height + (saveError.visible ? saveError.height + 8 : 0)
            width: parent.width
            height: parent.height - y
            topMargin: 8
            bottomMargin: 40
            view: root.model
            gap: root.model ? root.model.contentGap : 32
            bodyWidth: Math.min(root.model ? root.model.contentWidth : 896, width - 48)
            onHeightChanged: if (root.model) root.model.setViewportHeight(height)
            Component.onCompleted: if (root.model) root.model.setViewportHeight(height)
            model: root.model && !root.rowsDrawn && root.model.pageListBound ? root.model.sections : null
            header: Item {
                width: scroll.width
                height: bar.visible ? bar.height + scroll.gap : 0
                // A list at its top stays there when the bar comes or goes with the page (the view
                // alone keeps the old position, the bar then above it). The first entry is at 0.
                property real placedHeight: 0
                onHeightChanged: {
                    if (Math.abs(scroll.contentY + placedHeight + scroll.topMargin) < 0.5)
                        scroll.contentY = -height - scroll.topMargin
                    placedHeight = height
                }
                ScopeBar {
                    id: bar
                    x: scroll.bodyX
                    visible: root.model !== null && root.model.scopeBarShown
                    width: scroll.bodyWidth
                    view: root.model
                }
            }
        }

        // The pages that draw their sections themselves.
        ArchiveRows {
            id: archiveRows
            visible: root.rowsDrawn
            objectName: root.rowsDrawn ? "settings-scroll" : "archive-scroll"
            y: scroll.y
            width: parent.width
            height: parent.height - y
            topMargin: 8
            bottomMargin: 40
            view: root.model
            gap: scroll.gap
            bodyWidth: scroll.bodyWidth
        }
    }

    // ---- the restore confirmation ----
    Rectangle {
        objectName: "restore-dialog"
        anchors.fill: parent
        visible: root.model !== null && root.model.restoreDialogOpen
        color: Qt.rgba(0, 0, 0, 0.35)
        MouseArea { anchors.fill: parent; onClicked: root.model.cancelRestore() }
        Rectangle {
            anchors.centerIn: parent
            width: 460
            height: dialogColumn.height
            radius: 14
            color: ActivePalette.popover_bg
            MouseArea { anchors.fill: parent }
            Column {
                id: dialogColumn
                width: 460
                padding: 20
                spacing: 12
                Text {
                    text: "Restore default settings?"
                    color: ActivePalette.text_primary
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "restore-dialog-text"
                    width: 420
                    wrapMode: Text.Wrap
                    text: root.model ? root.model.restoreDialogText : ""
                    color: ActivePalette.text_secondary
                    font.pixelSize: 13
                }
                Row {
                    spacing: 8
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    MetalButton { objectName: "restore-cancel"; label: "Cancel"; onClicked: root.model.cancelRestore() }
                    MetalButton {
                        objectName: "restore-confirm"
                        style: Metal.Primary
                        label: "Restore defaults"
                        onClicked: root.model.restoreDefaults()
                    }
                }
            }
        }
    }
}
