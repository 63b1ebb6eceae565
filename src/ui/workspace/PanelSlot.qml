import QtQuick

// The panels of one slot of the frame: each loaded once with its view model (`model`) and its
// element id, shown while the frame says so. `sizing`: 0 fills the slot, 1 takes the slot's size
// (the right panel's host is as wide as its panel asks, or narrower in a narrow window), 2 leaves
// the panel its own size at the slot's origin.
Repeater {
    id: slot
    property int sizing: 0
    // While held, the panels keep their room but are not loaded yet.
    property bool held: false
    // A slot at the bottom of the rounded card gives its panels the corners they share with it.
    property bool cornered: false
    property real bottomLeftRadius: 0
    property real bottomRightRadius: 0
    delegate: Loader {
        id: panel
        required property string panelId
        required property url component
        required property QtObject panelModel
        required property bool shown
        visible: shown
        enabled: shown
        anchors.fill: slot.sizing === 0 ? parent : undefined
        // A loader given a size sizes its panel: only when asked.
        Binding on height { when: slot.sizing === 1 && panel.parent !== null; value: panel.parent ? panel.parent.height : 0 }
        Binding on width { when: slot.sizing === 1 && panel.parent !== null; value: panel.parent ? panel.parent.width : 0 }
        readonly property bool waiting: slot.held
        Binding { target: panel.item; property: "bottomLeftRadius"; value: slot.bottomLeftRadius; when: slot.cornered && panel.item !== null }
        Binding { target: panel.item; property: "bottomRightRadius"; value: slot.bottomRightRadius; when: slot.cornered && panel.item !== null }
        function load() { setSource(component, {objectName: panelId, model: panelModel}) }
        onWaitingChanged: if (!waiting && status === Loader.Null) load()
        Component.onCompleted: if (!waiting) load()
    }
}
