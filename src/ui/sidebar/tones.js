.pragma library

// The colour of a row's tone: the active palette's colour of that name, at the tone's opacity
// when it gives one. Reading the palette here keeps a binding on it, so a theme change repaints.
function color(palette, tone) {
    if (!tone || !tone.role) return "transparent"
    const c = palette[tone.role]
    return tone.alpha < 0 ? c : Qt.alpha(c, tone.alpha)
}
