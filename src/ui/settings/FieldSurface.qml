import QtQuick
import Quorline.Metal

// The design kit's inset field surface, which the inputs, the stepper's pill and the radio dot sit in.
ShadowBox {
    radius: 12
    gradientFrom: ActivePalette.well_top
    gradientTo: ActivePalette.well_bottom
    shadows: ActivePalette.well_shadow
}
