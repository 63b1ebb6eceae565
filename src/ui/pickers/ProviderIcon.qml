import QtQuick
import Quorline.Metal
import Quorline.Assets

// An agent kind's icon; the picker says which and whether it keeps its own colour.
Icon {
    property string tint: ""
    color: tint.length > 0 ? tint : ActivePalette.text_primary
}
