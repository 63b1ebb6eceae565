import QtQuick
import Quorline.Settings

// A framed field of the Providers page: it reports every edit (which writes nothing) and commits
// on Enter or when it loses the focus; a new seed generation puts the page's text back in it.
SettingsInput {
    id: root
    property string seed
    property int seedGeneration: 0
    accessibleName: placeholder
    implicitWidth: 224
    onSeedGenerationChanged: field.text = seed
    Component.onCompleted: field.text = seed
}
