import QtQuick
import Quorline.Workspace

// A right-panel surface that is not built yet, on the panel's card.
PanelCard {
    id: root
    StandInView { anchors.fill: parent; model: root.model as StandIn }
}
