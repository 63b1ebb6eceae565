import QtQuick
import QtQuick.Controls.Basic
import Quorline.Toolkit

// The widget kit's single-line text input; key bindings see it as "Input".
TextField {
    KeyContext.name: "Input"
}
