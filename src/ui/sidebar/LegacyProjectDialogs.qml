import QtQuick
import QtQuick.Controls.Basic
import Quorline.Metal
import Quorline.Sidebar

// The project menu's two dialogs: renaming a project and choosing its grouping. Texts and saving
// are the project menus' part of the sidebar model (`model`: renameDialog, groupingDialog,
// saveProjectNameFor, saveProjectGroupingFor);
// each saves to the project it was opened for, whatever happened to the list meanwhile.
Item {
    id: root
    property SidebarProjectMenus model
    anchors.fill: parent

    function openRename(project) { rename.openFor(project) }
    function openGrouping(project) { grouping.openFor(project) }

    component Footer: Row {
        property string prefix
        signal save()
        signal cancel()
        anchors.right: parent.right
        spacing: 8
        MetalButton { objectName: parent.prefix + "-cancel"; label: "Cancel"; onClicked: parent.cancel() }
        MetalButton { objectName: parent.prefix + "-save"; label: "Save"; style: Metal.Primary; onClicked: parent.save() }
    }

    Popup {
        id: rename
        objectName: "rename-project-dialog"
        property renameDialog facts
        function openFor(p) {
            facts = root.model.renameDialog(p)
            input.text = facts.name
            open()
            input.forceActiveFocus()
            input.selectAll()
        }
        function save() { root.model.saveProjectNameFor(facts.path, facts.host, facts.remote, input.text); close() }
        modal: true
        x: (root.width - width) / 2
        y: 80
        width: Math.min(512, root.width - 16)
        padding: 16
        background: Rectangle { radius: 14; color: ActivePalette.window_bg; border.color: ActivePalette.divider }
        contentItem: Column {
            spacing: 10
            Text { text: rename.facts.title; font.pixelSize: 15; font.weight: Font.DemiBold; color: ActivePalette.text_primary }
            Text { text: rename.facts.description; width: parent.width; wrapMode: Text.Wrap; font.pixelSize: 12
                   color: ActivePalette.text_muted }
            Text { text: "Project title"; font.pixelSize: 12; font.weight: Font.Medium; color: ActivePalette.text_primary }
            Rectangle {
                width: parent.width; height: 34; radius: 12
                color: ActivePalette.window_bg; border.width: 1; border.color: ActivePalette.divider
                TextInput {
                    id: input
                    objectName: "rename-project-input"
                    cursorDelegate: Caret {}
                    anchors.fill: parent; anchors.leftMargin: 10; anchors.rightMargin: 10
                    verticalAlignment: TextInput.AlignVCenter
                    clip: true
                    font.pixelSize: 13
                    color: ActivePalette.text_primary
                    selectionColor: ActivePalette.hue_blue
                    onAccepted: rename.save()
                }
            }
            Text { visible: rename.facts.environmentShown; text: rename.facts.environment; font.pixelSize: 12; color: ActivePalette.text_muted }
            Footer { prefix: "rename-project"; onSave: rename.save(); onCancel: rename.close() }
        }
    }

    Popup {
        id: grouping
        objectName: "project-grouping-dialog"
        property groupingDialog facts
        // The choice shown, by its place among the dialog's choices; saved only by Save.
        property int chosen: 0
        readonly property groupingChoice choice: facts.choice(chosen)
        function openFor(p) {
            facts = root.model.groupingDialog(p)
            chosen = facts.chosen
            open()
        }
        modal: true
        x: (root.width - width) / 2
        y: 80
        width: Math.min(512, root.width - 16)
        padding: 16
        background: Rectangle { radius: 14; color: ActivePalette.window_bg; border.color: ActivePalette.divider }
        contentItem: Column {
            spacing: 10
            Text { text: grouping.facts.title; font.pixelSize: 15; font.weight: Font.DemiBold; color: ActivePalette.text_primary }
            Text { text: grouping.facts.description; width: parent.width; wrapMode: Text.Wrap; font.pixelSize: 12
                   color: ActivePalette.text_muted }
            Text { text: "Grouping rule"; font.pixelSize: 12; font.weight: Font.Medium; color: ActivePalette.text_primary }
            MetalButton {
                id: trigger
                objectName: "grouping-rule"
                label: grouping.choice.trigger
                caret: true
                onClicked: choices.popup(trigger, 0, trigger.height + 4)
                MetalMenu {
                    id: choices
                    width: 260
                    Repeater {
                        model: grouping.facts.choices
                        delegate: MenuItem {
                            required property groupingChoice modelData
                            required property int index
                            objectName: "grouping-choice-" + modelData.value
                            text: modelData.label
                            onTriggered: grouping.chosen = index
                        }
                    }
                }
            }
            Text { text: grouping.choice.explanation; width: parent.width
                   wrapMode: Text.Wrap; font.pixelSize: 12; color: ActivePalette.text_muted }
            Footer {
                prefix: "project-grouping"
                onSave: { root.model.saveProjectGroupingFor(grouping.facts.path, grouping.choice.value); grouping.close() }
                onCancel: grouping.close()
            }
        }
    }
}
