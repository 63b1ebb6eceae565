import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quorline.Metal
import Quorline.Toolkit
import Quorline.GitActions

// The commit dialog's content: the branch, the files (each can be left out while editing), the
// totals and the optional message. The footer buttons are the frame dialog's.
ColumnLayout {
    id: root
    property CommitDialog model: null
    objectName: "commit-dialog"
    spacing: 12
    Binding { target: root.model; property: "palette"; value: ActivePalette; when: !!root.model }

    Text {
        Layout.fillWidth: true
        text: "Review and confirm your commit. Leave the message blank to auto-generate one."
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: ActivePalette.text_secondary
    }
    Rectangle {
        objectName: "commit-summary"
        Layout.fillWidth: true
        implicitHeight: summary.implicitHeight + 24
        radius: 14
        gradient: Gradient {
            GradientStop { position: 0; color: ActivePalette.recess_top }
            GradientStop { position: 1; color: ActivePalette.recess_bottom }
        }
        ColumnLayout {
            id: summary
            x: 12; y: 12
            width: parent.width - 24
            spacing: 8
            // Placed by hand: a RowLayout nested in the summary's layout kept the place it gave
            // "Default branch" while hidden (at 0) when the model came and showed it.
            Item {
                id: branchRow
                Layout.fillWidth: true
                implicitHeight: Math.max(branchLabel.implicitHeight, branchValue.implicitHeight)
                Text {
                    id: branchLabel
                    objectName: "commit-branch-label"
                    width: 48
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Branch"
                    font.pixelSize: 13
                    color: ActivePalette.text_muted
                }
                Text {
                    id: branchValue
                    objectName: "commit-branch"
                    x: branchLabel.width + 8
                    width: Math.max(0, (defaultBranch.visible ? defaultBranch.x - 8 : branchRow.width) - x)
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.model ? root.model.branchText : ""
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    color: ActivePalette.text_primary
                }
                Text {
                    id: defaultBranch
                    objectName: "commit-default-branch"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !!root.model && root.model.onDefaultBranch
                    text: "Default branch"
                    font.pixelSize: 12
                    color: ActivePalette.warning_text
                }
            }
            // Placed by hand as the branch row is: as a RowLayout it kept the places of a wider
            // first layout, and its button stood past the summary's edge.
            Item {
                id: filesRow
                Layout.fillWidth: true
                implicitHeight: Math.max(filesLabel.implicitHeight, editFiles.implicitHeight)
                Text {
                    id: filesLabel
                    width: 48
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Files"
                    font.pixelSize: 13
                    color: ActivePalette.text_muted
                }
                Text {
                    objectName: "commit-count"
                    x: filesLabel.width + 8
                    width: Math.max(0, (allFiles.visible ? allFiles.x : editFiles.x) - 8 - x)
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.model ? root.model.countText : ""
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    color: ActivePalette.text_secondary
                }
                CheckBox {
                    id: allFiles
                    objectName: "commit-all"
                    Accessible.name: "Include every file"
                    padding: 0
                    scale: 0.65
                    width: 18
                    height: 18
                    x: editFiles.x - 8 - width
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !!root.model && root.model.editing
                    checked: !!root.model && root.model.allIncluded
                    onClicked: root.model.toggleAll()
                }
                MetalButton {
                    id: editFiles
                    objectName: "commit-edit-files"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    size: Metal.Small
                    style: Metal.Ghost
                    label: root.model ? root.model.editLabel : ""
                    onClicked: root.model.toggleEditing()
                }
            }
            ListView {
                id: fileList
                objectName: "commit-files"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(176, Math.max(contentHeight, 18))
                clip: true
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                model: root.model ? root.model.files : []
                delegate: RowLayout {
                    id: fileRow
                    required property commitFileView modelData
                    required property int index
                    width: fileList.width
                    height: 24
                    spacing: 8
                    CheckBox {
                        objectName: Metal.indexedId("commit-file", fileRow.index)
                        Accessible.name: "Include " + fileRow.modelData.path
                        visible: root.model.editing
                        checked: fileRow.modelData.included
                        onClicked: root.model.toggleFile(index)
                        padding: 0
                        scale: 0.65
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                    }
                    Text {
                        Layout.fillWidth: true
                        text: fileRow.modelData.path
                        elide: Text.ElideMiddle
                        font.family: "Geist Mono"
                        font.pixelSize: 12
                        color: fileRow.modelData.pathColor
                    }
                    Text {
                        visible: fileRow.modelData.included
                        text: fileRow.modelData.added
                        font.family: "Geist Mono"; font.pixelSize: 12
                        color: root.model.addedColor
                    }
                    Text {
                        visible: fileRow.modelData.included
                        text: fileRow.modelData.removed
                        font.family: "Geist Mono"; font.pixelSize: 12
                        color: root.model.removedColor
                    }
                    Text {
                        visible: !fileRow.modelData.included
                        text: "Excluded"
                        font.family: "Geist Mono"; font.pixelSize: 12
                        color: ActivePalette.text_muted
                    }
                }
                Text {
                    visible: fileList.count === 0
                    text: "none"
                    font.family: "Geist Mono"; font.pixelSize: 12
                    color: ActivePalette.text_muted
                }
            }
            RowLayout {
                objectName: "commit-totals"
                Layout.alignment: Qt.AlignRight
                spacing: 4
                Text { text: root.model ? root.model.addedTotal : ""; font.family: "Geist Mono"; font.pixelSize: 12; color: root.model ? root.model.addedColor : "transparent" }
                Text { text: "/"; font.family: "Geist Mono"; font.pixelSize: 12; color: ActivePalette.text_muted }
                Text { text: root.model ? root.model.removedTotal : ""; font.family: "Geist Mono"; font.pixelSize: 12; color: root.model ? root.model.removedColor : "transparent" }
            }
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        Text { text: "Commit message (optional)"; font.pixelSize: 12; font.weight: Font.Medium; color: ActivePalette.text_secondary }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: Math.max(3, Math.min(8, messageInput.lineCount)) * 18 + 12
            radius: 10
            gradient: Gradient {
                GradientStop { position: 0; color: ActivePalette.recess_top }
                GradientStop { position: 1; color: ActivePalette.recess_bottom }
            }
            KitTextArea {
                id: messageInput
                objectName: "commit-message"
                Accessible.name: "Commit message"
                anchors.fill: parent
                leftPadding: 10; rightPadding: 10; topPadding: 6; bottomPadding: 6
                background: null
                wrapMode: TextEdit.Wrap
                font.pixelSize: 13
                color: ActivePalette.text_primary
                placeholderText: "Leave empty to auto-generate"
                placeholderTextColor: ActivePalette.text_muted
                cursorDelegate: Caret {}
                text: root.model ? root.model.message : ""
                onTextChanged: if (root.model && root.model.message !== text) root.model.message = text
            }
        }
    }
}
