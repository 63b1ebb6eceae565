import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Quorline.Metal

// The design kit's push button. The caller sets objectName (its element id); a click runs
// `clicked` unless the button is disabled (`disabled`, which screen readers are told too). Extra
// elements go between icon and label.
AccessibleControl {
    id: root

    property int size: Metal.Regular
    property int style: Metal.Default
    property string label: ""
    property string icon: ""
    property color iconColor: "transparent"  // transparent: the button's text colour
    property string tooltip: ""
    property bool caret: false
    property bool truncate: false
    property bool selected: false
    default property alias extra: extraSlot.data
    // Draw the hover or pressed look whatever the pointer does (previews and galleries).
    property bool showHovered: false
    property bool showPressed: false

    readonly property bool hovered: mouse.containsMouse || showHovered
    readonly property bool pressed: mouse.pressed || showPressed
    readonly property var measures: Metal.buttonMeasures(size)
    readonly property var look: Metal.buttonLook(style, hovered, pressed, selected, disabled,
                                                 ActivePalette.revision)
    // Whether the label is set; a dropdown sets it for an empty label too, keeping the padding.
    property bool hasLabel: label.length > 0

    // The keyboard modifiers held at the click (none from a screen reader).
    signal clicked(int modifiers)

    implicitHeight: measures.height
    implicitWidth: hasLabel ? row.implicitWidth + 2 * measures.padding : measures.height
    opacity: look.opacity

    ShadowBox {
        anchors.fill: parent
        radius: height / 2
        color: root.look.face === Metal.SolidFace ? root.look.top : "transparent"
        gradientFrom: root.look.face === Metal.GradientFace ? root.look.top : "transparent"
        gradientTo: root.look.face === Metal.GradientFace ? root.look.bottom : "transparent"
        shadows: root.look.shadows
    }

    RowLayout {
        id: row
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - (root.hasLabel ? 2 * root.measures.padding : 0))
        spacing: 6

        Image {
            visible: root.icon.length > 0
            Layout.preferredWidth: root.measures.iconBox
            Layout.preferredHeight: root.measures.iconBox
            sourceSize: Qt.size(root.measures.iconBox, root.measures.iconBox)
            source: Metal.iconSource(root.icon, root.iconColor.a > 0 ? root.iconColor : root.look.text)
        }
        Item {
            id: extraSlot
            visible: children.length > 0
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
        Text {
            objectName: "label"
            visible: root.hasLabel
            text: root.label
            color: root.look.text
            font.pixelSize: root.measures.fontSize
            font.weight: Font.Medium
            lineHeight: 16
            lineHeightMode: Text.FixedHeight
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.NoWrap
            elide: root.truncate ? Text.ElideRight : Text.ElideNone
            Layout.fillWidth: root.truncate
            Layout.minimumWidth: root.truncate ? 0 : implicitWidth
        }
        // A hidden image still loads its source: a button without a caret asks for none, at start
        // nor at each change of its look under the pointer.
        Image {
            visible: root.caret
            Layout.preferredWidth: 12
            Layout.preferredHeight: 12
            sourceSize: Qt.size(12, 12)
            source: root.caret ? Metal.iconSource("chevron-down", root.look.caret) : ""
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: !root.disabled
        enabled: !root.disabled
        cursorShape: root.look.pointer ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: (click) => { if (root.look.clickable) root.clicked(click.modifiers) }
    }

    // Screen readers (and the desktop tests) see a button by its label, else its tooltip.
    Accessible.role: Accessible.Button
    Accessible.name: root.hasLabel ? root.label : root.tooltip
    Accessible.onPressAction: if (!root.disabled && root.look.clickable) root.clicked(Qt.NoModifier)

    // Shown only once the tooltip's own text is set: the shared tooltip takes the text it has when
    // it shows, so a text that arrives under the pointer (a closing popover's trigger) would
    // otherwise show an empty box.
    ToolTip.visible: ToolTip.text.length > 0 && root.look.tooltip && mouse.containsMouse
    ToolTip.delay: 600
    ToolTip.text: root.tooltip
}
