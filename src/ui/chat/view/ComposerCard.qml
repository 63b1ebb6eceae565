import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Assets
import Quorline.Toolkit
import Quorline.ChatView

// The rounded card the user writes in: whole, or collapsed to one line while the transcript is
// scrolled away. Its width feeds the controls row's fit of the next frame.
Item {
    id: root
    property ChatViewModel view
    // The view's composer: the text, its form and its keys.
    readonly property ComposerModel composer: view.composer
    readonly property bool isCollapsed: composer.collapsed
    height: isCollapsed ? 48 : card.implicitHeight

    onWidthChanged: view.controls.width = width
    Component.onCompleted: {
        composer.attachComposer(input.textDocument)
        view.controls.width = width
    }

    Connections {
        target: root.composer
        function onCursorRequested(position) { input.cursorPosition = position }
    }
    Connections {
        target: root.view
        function onFocusComposer() { input.forceActiveFocus() }
    }

    Rectangle {
        id: card
        objectName: root.isCollapsed ? "composer-collapsed" : "composer-card"
        anchors.fill: parent
        implicitHeight: content.implicitHeight + 2
        radius: 24
        opacity: root.composer.approvalWaiting ? 0.92 : 1
        border.width: dropArea.containsDrag ? 1 : (input.activeFocus && !root.composer.approvalWaiting ? 1 : 0)
        border.color: Qt.alpha(ActivePalette.success, dropArea.containsDrag ? 0.7 : 0.4)
        gradient: Gradient {
            GradientStop { position: 0; color: dropArea.containsDrag ? ActivePalette.hover_veil : ActivePalette.panel_top }
            GradientStop { position: 1; color: dropArea.containsDrag ? ActivePalette.hover_veil : ActivePalette.panel_bottom }
        }

        DropArea {
            id: dropArea
            anchors.fill: parent
            onDropped: (drop) => { if (drop.hasUrls) root.composer.addAttachmentUrls(drop.urls) }
        }
        TapHandler {
            enabled: root.isCollapsed
            onTapped: root.composer.expand()
        }

        ColumnLayout {
            id: content
            x: 1
            y: 1
            width: parent.width - 2
            spacing: 0

            AttachmentChips {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 16
                model: root.composer
                visible: !root.isCollapsed && root.composer.attachmentRows.length > 0
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: root.isCollapsed ? 8 : 16
                Layout.topMargin: root.isCollapsed ? 0 : 16
                Layout.bottomMargin: root.isCollapsed ? 0 : (root.composer.approvalWaiting ? 16 : 8)
                Layout.preferredHeight: root.isCollapsed ? 46 : -1

                ScrollView {
                    id: scroller
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    readonly property real rowHeight: input.font.pixelSize * 1.25
                    Layout.preferredHeight: Math.max(root.composer.minRows * rowHeight,
                                                     Math.min(root.composer.maxRows * rowHeight, input.contentHeight))
                    clip: true
                    TextArea {
                        id: input
                        objectName: "composer-input"
                        KeyContext.name: "Input"
                        cursorDelegate: Caret {}
                        // The composer's actions: Escape closes the stash panel or the completion menu
                        // here first; Alt+Up, Shift+Tab and Ctrl+Shift+Enter are its own keys.
                        Actions.table: root.composer.actions
                        wrapMode: TextEdit.Wrap
                        font.pixelSize: 14
                        font.family: "Geist"
                        color: ActivePalette.text_primary
                        placeholderText: root.composer.placeholder
                        placeholderTextColor: ActivePalette.text_muted
                        selectByMouse: true
                        padding: 0
                        background: null
                        onCursorPositionChanged: root.composer.cursorPosition = cursorPosition
                        Keys.onPressed: (event) => {
                            if (root.composer.keyPress(event.key, event.modifiers)) event.accepted = true
                        }
                        onActiveFocusChanged: if (activeFocus) root.composer.expand()
                        TapHandler {
                            acceptedButtons: Qt.RightButton
                            onTapped: (point) => {
                                input.menuEntries = root.composer.contextMenu(!input.readOnly && input.enabled,
                                                                              input.selectionStart < input.selectionEnd)
                                contextMenu.wanted = true
                                const menu = contextMenu.item as Menu
                                menu.popup()
                            }
                        }
                        property var menuEntries: []
                        // Made the first time it opens.
                        LateLoader {
                            id: contextMenu
                            sourceComponent: Component {
                                MetalMenu {
                                    objectName: "composer-context-menu"
                                    Repeater {
                                        model: input.menuEntries
                                        delegate: MenuItem {
                                            required property var modelData
                                            text: modelData.label
                                            enabled: modelData.enabled
                                            height: modelData.separator ? 9 : implicitHeight
                                            onTriggered: {
                                                if (modelData.action === "cut") input.cut()
                                                else if (modelData.action === "copy") input.copy()
                                                else if (modelData.action === "paste") input.paste()
                                                else if (modelData.action === "select-all") input.selectAll()
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
                // The collapsed composer's footer, made only while it is collapsed.
                Loader {
                    active: root.isCollapsed
                    visible: active
                    sourceComponent: Component { Footer { model: root.view.footer } }
                }
            }

            RowLayout {
                objectName: "composer-bottom-bar"
                visible: !root.isCollapsed && !root.composer.approvalWaiting
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 16
                Layout.topMargin: root.composer.questionPending ? 8 : 0
                ControlsRow {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    view: root.view
                }
                Footer {
                    model: root.view.footer
                }
            }
        }
    }
}
