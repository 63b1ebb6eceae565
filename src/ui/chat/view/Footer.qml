import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.ChatView

// The card's footer: attach, the context meter, and send, stop or the plan's buttons.
RowLayout {
    id: root
    // The view's footer.
    property FooterModel model
    readonly property var f: model.buttons
    // The card has two footers (collapsed and full): only the one shown carries the ids.
    function tag(name) { return root.visible ? name : "" }
    spacing: 4

    MetalButton {
        objectName: "attach"
        visible: root.f.attachShown
        icon: "icons/paperclip.svg"
        tooltip: "Attach files"
        size: Metal.Compact
        style: Metal.Ghost
        onClicked: root.model.pickAttachments()
    }
    // Made the first time it shows.
    LateLoader {
        visible: root.f.meterShown
        wanted: visible
        sourceComponent: Item {
            id: meter
            objectName: root.tag("context-meter")
            implicitWidth: 28
            implicitHeight: 28
            readonly property color meterColor: root.f.meterColor
            // The card opens and closes 150 ms after the pointer comes or goes (ring or card). It is
            // made the first time it opens.
            property bool cardPointed: false
            readonly property bool pointed: ringHover.hovered || cardPointed
            onPointedChanged: cardTimer.restart()
            Timer {
                id: cardTimer
                interval: 150
                onTriggered: {
                    if (meter.pointed) cardHost.wanted = true
                    if (cardHost.item) (cardHost.item as Popup).visible = meter.pointed
                }
            }
            Rectangle {
                objectName: root.tag("context-meter-ring")
                anchors.fill: parent
                radius: 8
                color: ringHover.hovered ? ActivePalette.hover_veil : "transparent"
                HoverHandler { id: ringHover }
                // The ring: a track and an arc of the share in use.
                Canvas {
                    objectName: root.tag("context-progress")
                    property real value: root.f.contextRing
                    property color arc: meter.meterColor
                    anchors.centerIn: parent
                    width: 20; height: 20
                    onValueChanged: requestPaint()
                    onArcChanged: requestPaint()
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.reset()
                        ctx.lineWidth = 2.5
                        ctx.strokeStyle = Qt.alpha(arc, 0.25)
                        ctx.beginPath(); ctx.arc(10, 10, 8, 0, 2 * Math.PI); ctx.stroke()
                        if (value > 0) {
                            ctx.strokeStyle = arc
                            ctx.beginPath(); ctx.arc(10, 10, 8, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * value); ctx.stroke()
                        }
                    }
                }
            }
            LateLoader {
                id: cardHost
                sourceComponent: Component {
                    Popup {
                        id: card
                        x: meter.width - width
                        y: -height - 8
                        width: 280
                        padding: 0
                        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
                        background: null
                        contentItem: PopoverSurface {
                            objectName: root.tag("context-card")
                            HoverHandler { id: cardHover; onHoveredChanged: meter.cardPointed = hovered }
                            Column {
                                x: 8
                                width: parent.width - 16
                                topPadding: 8
                                bottomPadding: 8
                                spacing: 8
                                RowLayout {
                                    width: parent.width
                                    spacing: 12
                                    Text { text: "Context Window"; font.pixelSize: 12; font.weight: Font.Medium; color: ActivePalette.text_muted }
                                    Item { Layout.fillWidth: true }
                                    Text { objectName: root.tag("context-card-usage"); text: root.f.cardUsage; font.pixelSize: 11; color: ActivePalette.text_muted }
                                }
                                Rectangle {
                                    width: parent.width; height: 6; radius: 3
                                    color: Qt.alpha(ActivePalette.text_muted, 0.15)
                                    Rectangle { width: parent.width * root.f.cardFraction; height: parent.height; radius: 3; color: meter.meterColor }
                                }
                                RowLayout {
                                    width: parent.width
                                    Text { text: "Cost"; font.pixelSize: 11; color: ActivePalette.text_muted }
                                    Item { Layout.fillWidth: true }
                                    Text { objectName: root.tag("context-card-cost"); text: root.f.cardCost; font.pixelSize: 11; color: ActivePalette.text_muted }
                                }
                                Text {
                                    topPadding: 4
                                    text: "Context compacts automatically when needed."
                                    font.pixelSize: 11; font.weight: Font.Medium
                                    color: ActivePalette.text_muted
                                }
                                MetalButton {
                                    objectName: root.tag("compact-context")
                                    width: parent.width
                                    icon: "minimize-2"
                                    label: "Compact context"
                                    size: Metal.Small
                                    onClicked: { card.visible = false; root.model.compactContext() }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    // The buttons a thread shows only at times are made the first time they show.
    LateLoader {
        visible: root.f.refineShown
        wanted: visible
        sourceComponent: Component {
            MetalButton {
                objectName: "plan-refine"
                label: "Refine"
                style: Metal.Primary
                onClicked: root.model.send(false)
            }
        }
    }
    // Implement here, or from the menu in a new thread: one split button.
    LateLoader {
        visible: root.f.implementShown
        wanted: visible
        sourceComponent: Component {
            RowLayout {
                spacing: 0
                MetalButton {
                    objectName: "plan-implement"
                    label: "Implement"
                    style: Metal.Primary
                    onClicked: root.model.send(false)
                }
                MetalButton {
                    id: implementMore
                    objectName: root.tag("plan-implement-more")
                    icon: "icons/chevron-down.svg"
                    tooltip: "Implementation actions"
                    style: Metal.Primary
                    Layout.preferredWidth: 28
                    onClicked: {
                        implementMenu.wanted = true
                        const menu = implementMenu.item as Menu
                        menu.popup(implementMore, implementMore.width - menu.width, implementMore.height)
                    }
                }
                // Made the first time it opens.
                LateLoader {
                    id: implementMenu
                    sourceComponent: Component {
                        MetalMenu {
                            objectName: root.tag("implementation-actions-menu")
                            MenuItem {
                                objectName: root.tag("implement-in-new-thread")
                                text: "Implement in a new thread"
                                onTriggered: root.model.implementPlanInNewThread()
                            }
                        }
                    }
                }
            }
        }
    }
    LateLoader {
        visible: root.f.stopShown
        wanted: visible
        sourceComponent: Component {
            MetalButton {
                objectName: "stop"
                icon: "icons/square.svg"
                tooltip: "Interrupt"
                style: Metal.Danger
                onClicked: root.model.stop()
            }
        }
    }
    LateLoader {
        visible: root.f.previousShown
        wanted: visible
        sourceComponent: Component {
            MetalButton {
                objectName: root.tag("question-previous")
                icon: root.f.previousIcon
                label: root.f.previousLabel
                tooltip: root.f.previousTooltip
                size: Metal.Compact
                onClicked: root.model.previousQuestion()
            }
        }
    }
    LateLoader {
        visible: root.f.advanceShown
        wanted: visible
        sourceComponent: Component {
            MetalButton {
                objectName: root.tag("question-advance")
                label: root.f.advanceLabel
                disabled: !root.f.advanceEnabled
                size: Metal.Compact
                style: Metal.Primary
                onClicked: root.model.advanceQuestion()
            }
        }
    }
    MetalButton {
        id: sendButton
        objectName: "send"
        visible: root.f.sendShown
        icon: root.f.sendIcon
        tooltip: root.f.sendTooltip
        disabled: !root.f.sendEnabled
        style: Metal.Primary
        // Ctrl-click sends the other way (queue or steer).
        onClicked: (modifiers) => root.model.send((modifiers & Qt.ControlModifier) !== 0)
    }
}
