import QtQuick
import Quorline.Metal

// The kit's text caret, the cursorDelegate of every editable text field: drawn like the
// built-in one (the text's colour, one pixel wide), blinking by CaretBlink's rule.
Rectangle {
    id: caret
    // A TextInput or a TextEdit: they share what the caret reads, but no type.
    readonly property var field: parent
    width: 1
    // Blinking changes its colour, not whether it is shown: an item hidden and shown again makes
    // the renderer rebuild all its batches, twice a second.
    visible: blink.active
    color: blink.shown ? (field ? field.color : "black") : "transparent"
    CaretBlink {
        id: blink
        active: !!caret.field && caret.field.activeFocus && !caret.field.readOnly
                && caret.field.selectionStart === caret.field.selectionEnd
    }
    Connections {
        target: caret.field
        function onCursorPositionChanged() { blink.poke() }
        function onTextChanged() { blink.poke() }
    }
}
