import QtQuick

// A part made the first time it is wanted, then kept (its state with it): most of a window's
// hidden parts are never opened, and making them cost the start.
Loader {
    property bool wanted: false
    active: false
    onWantedChanged: if (wanted) active = true
    Component.onCompleted: if (wanted) active = true
}
