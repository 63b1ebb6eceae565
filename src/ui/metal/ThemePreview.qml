import QtQuick
import Quorline.Metal

// The preview swatch of a theme: a miniature window drawn only from `theme` (a PaletteObject,
// e.g. Metal.themePalette(id, dark)); it fills the size it is given.
Item {
    id: root
    property PaletteObject theme: ActivePalette

    Repeater {
        model: root.width > 0 && root.height > 0
               ? Metal.themePreviewBoxes(root.theme, root.width, root.height, root.theme.revision)
               : []
        ShadowBox {
            required property var modelData
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            radius: modelData.radius
            color: modelData.color
            gradientFrom: modelData.gradientFrom
            gradientTo: modelData.gradientTo
            shadows: modelData.shadows
        }
    }
}
