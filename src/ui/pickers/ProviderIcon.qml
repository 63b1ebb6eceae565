import QtQuick
import Quorline.Metal
import Quorline.Assets

// The icon of an agent kind: Claude's mark in its own orange, Pi and jcode in the text colour.
Icon {
    property string kind: "claude"
    path: kind === "claude" ? "icons/asterisk.svg" : kind === "pi" ? "icons/pi.svg" : "icons/feather.svg"
    color: kind === "claude" ? "#d97757" : ActivePalette.text_primary
}
