import QtQuick

// An icon of the program's assets, tinted with `color`, `size` logical pixels square.
// `name` is the icon's name ("x", "brands/gitlab"); `path` can name any asset path.
// Needs the "icon" image provider (qc::install_icon_provider).
Image {
    id: icon

    property string name: ""
    property string path: name.length > 0 ? "icons/" + name + ".svg" : ""
    property color color: "black"
    property real size: 16

    width: size
    height: size
    sourceSize: Qt.size(size, size)
    fillMode: Image.PreserveAspectFit
    source: path.length > 0
            ? "image://icon/" + path + "?color=" + encodeURIComponent(color.toString())
            : ""
}
