import QtQuick
import Quorline.Metal

// A horizontal hairline with a 1 px highlight under it; stretch it across its column.
ShadowBox {
    implicitHeight: 1
    height: 1
    color: ActivePalette.divider
    shadows: Metal.dividerShadows(ActivePalette.revision)
}
