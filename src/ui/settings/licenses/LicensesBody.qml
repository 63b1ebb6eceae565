import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Settings

// "Third-party notices": the count and the search (a button until it is opened), then one row
// per notice that unfolds its text and opens its source.
Column {
    id: root
    property LicensesPage page
    property SettingsView view
    spacing: 10

    Connections {
        target: root.view
        function onLicenceSearchFocusRequested() { search.field.forceActiveFocus() }
    }

    Item {
        width: root.width
        height: 30
        Text {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            text: "Third-party notices"
            color: ActivePalette.text_secondary
            font.pixelSize: 14
            font.weight: Font.Medium
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Text {
                objectName: "licenses-count"
                anchors.verticalCenter: parent.verticalCenter
                text: root.page ? root.page.countText : ""
                color: ActivePalette.text_muted
                font.pixelSize: 12
            }
            MetalButton {
                objectName: "search-licenses"
                visible: root.view === null || !root.view.licenceSearchOpen
                size: Metal.Compact
                style: Metal.Ghost
                icon: "icons/search.svg"
                tooltip: "Search licenses"
                onClicked: root.view.openLicenceSearch()
            }
            SettingsSearchInput {
                id: search
                objectName: "licenses-search"
                visible: root.view !== null && root.view.licenceSearchOpen
                width: 200
                placeholder: "Search licenses"
                onEdited: (text) => root.page.setQuery(text)
            }
        }
    }

    Rectangle {
        width: root.width
        height: notices.height
        radius: 18
        gradient: Gradient {
            GradientStop { position: 0; color: ActivePalette.raised_top }
            GradientStop { position: 1; color: ActivePalette.raised_bottom }
        }
        Column {
            id: notices
            width: parent.width
            SectionNote {
                objectName: "licenses-empty"
                visible: root.page !== null && root.page.noMatches
                width: notices.width
                empty: true
                text: "No notices match your search."
            }
            Repeater {
                model: root.page ? root.page.rows : null
                delegate: Item {
                    id: notice
                    required property int index
                    required property string elementId
                    required property string sourceId
                    required property string name
                    required property string line
                    required property string text
                    required property bool expanded
                    required property bool hasSource
                    objectName: elementId
                    width: notices.width
                    height: head.height + (expanded ? body.height + 12 : 0)
                    Divider { visible: notice.index > 0; x: 16; width: parent.width - 32 }
                    Item {
                        id: head
                        width: parent.width
                        height: 54
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.page.toggle(notice.index)
                        }
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 16
                            anchors.rightMargin: 16
                            spacing: 10
                            Image {
                                source: Metal.iconSource("icons/chevron-right.svg", ActivePalette.text_muted)
                                sourceSize: Qt.size(14, 14)
                                rotation: notice.expanded ? 90 : 0
                            }
                            Column {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    width: parent.width
                                    text: notice.name
                                    elide: Text.ElideRight
                                    color: ActivePalette.text_primary
                                    font.pixelSize: 13
                                    font.weight: Font.Medium
                                }
                                Text {
                                    width: parent.width
                                    text: notice.line
                                    elide: Text.ElideRight
                                    color: ActivePalette.text_muted
                                    font.pixelSize: 12
                                }
                            }
                            MetalButton {
                                objectName: notice.sourceId
                                visible: notice.hasSource
                                size: Metal.Compact
                                icon: "icons/external-link.svg"
                                label: "Source"
                                onClicked: root.page.openSource(notice.index)
                            }
                        }
                    }
                    Text {
                        id: body
                        visible: notice.expanded
                        x: 40
                        y: head.height
                        width: parent.width - 56
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        text: notice.text
                        color: ActivePalette.text_secondary
                        font.family: "Geist Mono"
                        font.pixelSize: 11
                    }
                }
            }
        }
    }
}
