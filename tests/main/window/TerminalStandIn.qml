import QtQuick
import Quorline.Toolkit

// A terminal that takes every key it is given and keeps what it was typed.
Item {
    property QtObject model
    property string input: ""
    KeyContext.name: "Terminal"
    width: 10; height: 10
    Keys.onPressed: (event) => {
        event.accepted = true
        if (event.key < Qt.Key_Shift || event.key > Qt.Key_Alt)  // not the modifiers alone
            input += event.key + ","
    }
}
