import QtQuick
import Quorline.Metal
import Quorline.GitActions

// The default-branch question's body; its three buttons are the frame dialog's footer.
Text {
    id: root
    property DefaultRefDialog model: null
    objectName: "default-ref-body"
    wrapMode: Text.Wrap
    font.pixelSize: 13
    color: ActivePalette.text_secondary
    text: model ? model.body : ""
}
