import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Settings
import Quorline.Toolkit

// A framed field of the Providers page: it reports every edit (which writes nothing) and commits
// on Enter or when it loses the focus; a new seed puts the page's text back in it.
FieldSurface {
    id: root
    property string seed
    property int seedGeneration: 0
    property string placeholder
    property bool masked: false
    property string accessibleName: placeholder  // what the accessibility tree calls the field
    property alias field: input
    signal edited(string text)
    signal committed()

    implicitWidth: 224
    implicitHeight: 30
    height: 30
    onSeedGenerationChanged: input.text = seed
    Component.onCompleted: input.text = seed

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
        placeholderText: root.placeholder
        placeholderTextColor: ActivePalette.text_muted
        color: ActivePalette.text_primary
        selectByMouse: true
        echoMode: root.masked ? TextInput.Password : TextInput.Normal
        font.family: "Geist Mono"
        font.pixelSize: 12
        onTextEdited: root.edited(text)
        onAccepted: root.committed()
        onActiveFocusChanged: if (!activeFocus) root.committed()
    }
}
