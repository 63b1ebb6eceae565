import QtQuick

// A part kept in a QML file of its own (`part`, a resolved URL), compiled and made the first time
// it is asked for: most windows never open it, and compiling it with the window cost every start.
// It is asked for by `take()`, or made while `wanted` (then kept, unless `keep` is false); the
// properties it is made with are given then (`initial` answers them at that moment).
Loader {
    property url part
    property bool wanted: false
    property bool keep: true
    property var initial: () => ({})
    // The part, made now if it was not yet.
    function take(properties) {
        if (status === Loader.Null) setSource(part, properties || {})
        return item
    }
    function follow() {
        if (wanted) {
            const properties = initial  // a function, called only now
            take(properties())
        } else if (!keep) {
            source = ""
        }
    }
    onWantedChanged: follow()
    Component.onCompleted: follow()
}
