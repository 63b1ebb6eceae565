import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Toolkit

// A framed input with a search icon before it; the page reads its text as it changes.
FieldSurface {
    id: root
    property alias text: input.text
    property alias placeholder: input.placeholderText
    property alias field: input
    signal edited(string text)

    implicitWidth: 288
    implicitHeight: 30
    height: 30

    Image {
        x: 11
        anchors.verticalCenter: parent.verticalCenter
        source: Metal.iconSource("icons/search.svg", ActivePalette.text_muted)
        sourceSize: Qt.size(14, 14)
    }
    KitTextField {
        id: input
        objectName: root.objectName.length > 0 ? root.objectName + "-input" : ""
        x: 11 + 14 + 8
        width: root.width - x - 11
        height: root.height
        padding: 0
        verticalAlignment: TextInput.AlignVCenter
        background: Item {}
        cursorDelegate: Caret {}
        placeholderTextColor: ActivePalette.text_muted
        color: ActivePalette.text_primary
        selectByMouse: true
        font.pixelSize: 13
        onTextEdited: root.edited(text)
    }
}
