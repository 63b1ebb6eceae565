import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Toolkit

// A framed single-line input. It shows `seeded` whenever that changes (or the field is given to
// another setting) and reports `committed` on Enter or when it loses the focus; `edited` reports
// each edit the user makes.
FieldSurface {
    id: root
    property string seeded
    property string placeholder
    property string key
    property string accessibleName
    property bool masked: false
    property alias field: input
    property int fontSize: 12
    property string fontFamily: "Geist Mono"
    signal committed(string text)
    signal edited(string text)

    implicitWidth: 288
    implicitHeight: 30
    height: 30
    onSeededChanged: input.text = seeded
    onKeyChanged: input.text = seeded

    KitTextField {
        id: input
        objectName: root.objectName.length > 0 ? root.objectName + "-input" : ""
        Accessible.name: root.accessibleName
        x: 11
        width: root.width - 22
        height: root.height
        padding: 0
        verticalAlignment: TextInput.AlignVCenter
        background: Item {}
        cursorDelegate: Caret {}
        text: root.seeded
        placeholderText: root.placeholder
        placeholderTextColor: ActivePalette.text_muted
        color: ActivePalette.text_primary
        selectByMouse: true
        echoMode: root.masked ? TextInput.Password : TextInput.Normal
        font.family: root.fontFamily
        font.pixelSize: root.fontSize
        onTextEdited: root.edited(text)
        onAccepted: root.committed(text)
        onActiveFocusChanged: if (!activeFocus) root.committed(text)
    }
}
