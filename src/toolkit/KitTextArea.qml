import QtQuick
import QtQuick.Controls.Basic
import Quorline.Toolkit

// The widget kit's multi-line text input; key bindings see it as "Input".
TextArea {
    KeyContext.name: "Input"
}
