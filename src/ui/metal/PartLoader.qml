import QtQuick

// A part kept in a QML file of its own (`part`, a resolved URL), compiled and made the first time
// it is asked for, then kept: most windows never open it, and compiling it with the window cost
// every start. The properties it is made with are given at that first call.
Loader {
    property url part
    // The part, made now if it was not yet.
    function take(initial) {
        if (status === Loader.Null) setSource(part, initial || {})
        return item
    }
}
