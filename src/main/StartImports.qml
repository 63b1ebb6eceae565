import QtQml
import Qt.labs.qmlmodels
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window
import Quorline.Assets
import Quorline.Changes
import Quorline.ChatDock
import Quorline.ChatView
import Quorline.GitActions
import Quorline.Metal
import Quorline.Pickers
import Quorline.Sidebar
import Quorline.Toolkit
import Quorline.Transcript
import Quorline.Workspace

// Never made: compiled at start for its imports only. The first import of a module calls into
// the UI thread; made here, while the UI thread waits for the root's QML, the window's panels then
// compile beside the UI thread instead of waiting for it. A module left out only costs time.
QtObject {}
